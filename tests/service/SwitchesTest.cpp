/*
 * Runs ParseSwitches over a table of argument lists and compares the three flags it returns. A
 * switch counts only as a whole word behind exactly one dash or slash, so near misses such as
 * "--install" and "-installs" leave the flags false.
 */
#include "service/Switches.h"

#include <gtest/gtest.h>

namespace ftpd {
namespace {

TEST(Switches, DashOrSlashAndAnyLetterCase) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool install, uninstall, silent;
    };
    const std::vector<Case> cases = {
        {{}, false, false, false},
        {{"-install"}, true, false, false},
        {{"/INSTALL"}, true, false, false},
        {{"-InStAlL", "/silent"}, true, false, true},
        {{"/UNINSTALL"}, false, true, false},
        {{"-uninstall", "-install"}, true, false, false},  // install wins
        {{"--install"}, false, false, false},
        {{"install"}, false, false, false},
        {{"-installs"}, false, false, false},
        {{"-"}, false, false, false},
        {{"-silent"}, false, false, true},  // alone it changes nothing
    };
    for (const Case& c : cases) {
        Switches s = ParseSwitches(c.arguments);
        // Joins the arguments for the failure message, since the cases have no names.
        std::string shown;
        for (auto a : c.arguments) shown += std::string(a) + " ";
        EXPECT_EQ(s.install, c.install) << shown;
        EXPECT_EQ(s.uninstall, c.uninstall) << shown;
        EXPECT_EQ(s.silent, c.silent) << shown;
    }
}

}  // namespace
}  // namespace ftpd
