#include "formats/FormatLimits.h"

#include <gtest/gtest.h>

#include "formats/LineList.h"
#include "formats/MountLine.h"
#include "formats/UserRecord.h"

namespace ftpd {
namespace {

using Kind = FormatProblem::Kind;

std::string Message(const std::optional<FormatProblem>& problem) {
    return problem ? problem->English() : "fits";
}

TEST(FormatLimits, NamesAndAddressesSayWhyTheyDoNotFit) {
    struct Case {
        std::optional<FormatProblem> problem;
        const char* message;
    } cases[] = {
        {CheckUserName("alice"), "fits"},
        {CheckUserName(std::string(63, 'u')), "fits"},
        {CheckUserName("a:b"),
         "user name \"a:b\" contains \":\", which separates the fields of the users file"},
        {CheckUserName("a@b"), "user name \"a@b\" contains \"@\", which separates the user name "
                               "from the address in the IP allowing file"},
        {CheckUserName(std::string(64, 'u')), "user name is 64 bytes long; at most 63 bytes fit"},
        {CheckUserName("two\nlines"),
         "user name contains a line break; line breaks separate the records of the file"},
        {CheckUserName(std::string("nul\0byte", 8)),
         "user name contains a NUL byte, where the server would end the line"},
        {CheckGroupName("staff:x"),
         "group \"staff:x\" contains \":\", which separates the fields of the users file"},
        {CheckGroupName(std::string(70, 'g')), "group is 70 bytes long; at most 63 bytes fit"},
        {CheckGroupName(""), "fits"},
        {CheckAddress("10.0.0.1@x"), "address \"10.0.0.1@x\" contains \"@\", which separates the "
                                     "user name from the address in the IP allowing file"},
        {CheckAddress(std::string(64, '1')), "address is 64 bytes long; at most 63 bytes fit"},
        {CheckAddress("192.52.62."), "fits"},
    };
    for (const Case& c : cases) EXPECT_EQ(Message(c.problem), c.message);
    EXPECT_EQ(CheckUserName("a@b")->kind, Kind::AtInUserName);
    EXPECT_EQ(CheckUserName("a:b")->separator, ':');
}

// Whatever passes the checks reads back as it was written.
TEST(FormatLimits, RecordsThatPassReadBackTheSame) {
    UserRecord record;
    record.name = std::string(63, 'n');
    record.group = std::string(63, 'g');
    record.password = std::string(200, 'p');
    record.note = std::string(130, 'x');
    EXPECT_FALSE(CheckUserRecord(record));
    ASSERT_LE(FormatUserRecord(record).size(), kMaxLineBytes);
    EXPECT_EQ(ParseUserRecord(FormatUserRecord(record)), record);

    record.note += std::string(100, 'x');
    auto tooLong = CheckUserRecord(record);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->kind, Kind::LineTooLong);
    EXPECT_EQ(tooLong->English(), "the user record is 578 bytes long; a line holds at most 511 bytes");

    record.note = "a:b";
    EXPECT_EQ(Message(CheckUserRecord(record)),
              "note \"a:b\" contains \":\", which separates the fields of the users file");
    record.note = "";
    record.password = "p\r";
    EXPECT_EQ(CheckUserRecord(record)->separator, '\r');
    record.password = "se:cret";
    EXPECT_EQ(Message(CheckUserRecord(record)),
              "password contains \":\", which separates the fields of the users file");
}

TEST(FormatLimits, MountLines) {
    MountLine line{"/srv/ftp", "/pub", "default", "default", "754", true};
    EXPECT_FALSE(CheckMountLine(line));
    line.virtualPath = "/a|b";
    EXPECT_EQ(Message(CheckMountLine(line)), "virtual path \"/a|b\" contains \"|\", which separates "
                                             "the fields of the virtual file system file");
    line.virtualPath = "/" + std::string(500, 'v');
    EXPECT_EQ(CheckMountLine(line)->kind, Kind::LineTooLong);
    EXPECT_EQ(Message(CheckLine("mount line", std::string(511, 'x'))), "fits");
}

TEST(FormatLimits, ParseUnsigned32) {
    std::uint32_t value = 7;
    EXPECT_FALSE(ParseUnsigned32("port", " 4294967295\t", value));
    EXPECT_EQ(value, 4294967295u);
    EXPECT_FALSE(ParseUnsigned32("port", "0", value));
    EXPECT_EQ(value, 0u);
    value = 7;
    for (const char* bad : {"4294967296", "-1", "12a", "1 2", "+5", "99999999999999999999"}) {
        auto problem = ParseUnsigned32("port", bad, value);
        ASSERT_TRUE(problem) << bad;
        EXPECT_EQ(problem->kind, Kind::NotANumber) << bad;
    }
    EXPECT_EQ(Message(ParseUnsigned32("port", "x", value)),
              "port \"x\" is not a whole number from 0 to 4294967295");
    EXPECT_EQ(Message(ParseUnsigned32("port", "  ", value)), "port is empty");
    EXPECT_EQ(value, 7u);
}

}  // namespace
}  // namespace ftpd
