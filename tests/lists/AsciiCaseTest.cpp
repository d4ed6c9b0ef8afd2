#include "lists/AsciiCase.h"

#include <gtest/gtest.h>

namespace ftpd {
namespace {

TEST(AsciiCase, FoldsAsciiLettersOnly) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"FTPD", "ftpd", true},
        {"UsrFile", "USRFILE", true},
        {"@[`{", "@[`{", true},
        {"@", "`", false},  // the bytes next to 'A' and 'a'
        {"[", "{", false},
        {"\xC1", "\xE1", false},  // Latin-1 letters stay as they are in every locale
        {"\xE7\x8E\x8B", "\xE7\x8E\x8B", true},
        {"abc", "abcd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a;
}

}  // namespace
}  // namespace ftpd
