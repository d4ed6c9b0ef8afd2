/*
 * Turns command-line arguments into flags; an argument that matches no switch is passed over
 * without an error, and a repeated one changes nothing.
 */
#include "service/Switches.h"

namespace ftpd {

namespace {

bool IsSwitch(std::string_view argument, std::string_view word) {
    // This also rules out an empty argument, so front() and argument[i + 1] stay in range. Only
    // the argument is folded to capitals, so word must be given in them.
    if (argument.size() != word.size() + 1) return false;
    if (argument.front() != '-' && argument.front() != '/') return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = argument[i + 1];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

Switches ParseSwitches(const std::vector<std::string_view>& arguments) {
    Switches switches;
    for (std::string_view argument : arguments) {
        if (IsSwitch(argument, "INSTALL")) switches.install = true;
        if (IsSwitch(argument, "UNINSTALL")) switches.uninstall = true;
        if (IsSwitch(argument, "SILENT")) switches.silent = true;
    }
    if (switches.install) switches.uninstall = false;
    return switches;
}

}  // namespace ftpd
