#include "platform/ProgramList.h"

#include <gtest/gtest.h>

namespace ftpd {
namespace {

using Entries = std::vector<std::string>;

TEST(ProgramList, LinesEndAtCarriageReturns) {
    const std::vector<std::pair<std::string, Entries>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},  // a line end after the last line adds no entry
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\nb", {"a", "b"}},  // one LF belongs to the CR; the next is trimmed
        {"a\nb\n", {"a\nb"}},      // LF alone does not end a line
        {"\r\n", {""}},
        {"a\r\n\r\n  \t\r\nb\r\na\r\n", {"a", "", "", "b", "a"}},  // empty and equal lines kept
        {" \t\x01 a b \x1f\x7f\r\n", {"a b \x1f\x7f"}},            // 0x7f is not trimmed
        {"a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"a\x1a", {"a"}},
        {"\x1a"
         "a",
         {}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {std::string(300, 'x') + "\r\n", {std::string(300, 'x')}},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(ParseProgramList(bytes), expected) << bytes;
}

TEST(ProgramList, InstallerLineIsQuotedOnlyWhenItMustBe) {
    EXPECT_EQ(ProgramListLine("/opt/ftp/ftpharbor"), "/opt/ftp/ftpharbor\r\n");
    EXPECT_EQ(ProgramListLine("/opt/Sorrel FTPD/ftpharbor"), "\"/opt/Sorrel FTPD/ftpharbor\"\r\n");
    EXPECT_EQ(ProgramListLine("/opt/\xe4\xb8\xad/ftpharbor"), "/opt/\xe4\xb8\xad/ftpharbor\r\n");
    EXPECT_EQ(ProgramListLine("/opt/say \"x\"/ftpharbor"), "\"/opt/say \\\"x\\\"/ftpharbor\"\r\n");
}

}  // namespace
}  // namespace ftpd
