#pragma once
#include <string_view>
#include <vector>

namespace ftpd {

// The switches of `service`: "-install", "/UNINSTALL", "-Silent"... (a dash or a slash,
// then the word in any letter case). Anything else is no switch.
struct Switches {
    bool install = false;
    bool uninstall = false;
    bool silent = false;

    // Install is looked for before uninstall: with both, the program installs.
    bool Registering() const { return install || uninstall; }
};

Switches ParseSwitches(const std::vector<std::string_view>& arguments);

}  // namespace ftpd
