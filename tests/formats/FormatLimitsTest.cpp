#include "formats/FormatLimits.h"

#include <gtest/gtest.h>

#include "formats/LineList.h"
#include "formats/MountLine.h"
#include "formats/UserRecord.h"

namespace ftpd {
namespace {

using Kind = FormatProblem::Kind;

// What a check found, in a form a table can hold: "kind field value" with the separator,
// or the sizes, where they matter. The views put it into words.
std::string Found(const std::optional<FormatProblem>& problem) {
    if (!problem) return "fits";
    static const char* const kinds[] = {"separator",     "at",    "too long",
                                        "line too long", "empty", "not a number"};
    std::string text = kinds[static_cast<int>(problem->kind)];
    text += " " + std::to_string(static_cast<int>(problem->field));
    if (problem->kind == Kind::SeparatorInField)
        text += std::string(" '") + problem->separator + "'";
    if (problem->kind == Kind::TooLong || problem->kind == Kind::LineTooLong)
        text += " " + std::to_string(problem->actual) + "/" + std::to_string(problem->limit);
    if (!problem->value.empty()) text += " \"" + problem->value + "\"";
    return text;
}

std::string Id(Field field) { return std::to_string(static_cast<int>(field)); }

TEST(FormatLimits, NamesAndAddressesSayWhyTheyDoNotFit) {
    const std::string user = Id(Field::UserName), group = Id(Field::Group),
                      address = Id(Field::Address);
    const std::string u64(64, 'u'), g70(70, 'g'), a64(64, '1'), nul("nul\0byte", 8);
    struct Case {
        std::optional<FormatProblem> problem;
        std::string found;
    } cases[] = {
        {CheckUserName("alice"), "fits"},
        {CheckUserName(std::string(63, 'u')), "fits"},
        {CheckUserName("a:b"), "separator " + user + " ':' \"a:b\""},
        {CheckUserName("a@b"), "at " + user + " \"a@b\""},
        {CheckUserName(u64), "too long " + user + " 64/63 \"" + u64 + "\""},
        {CheckUserName("two\nlines"), "separator " + user + " '\n' \"two\nlines\""},
        {CheckUserName(nul),
         "separator " + user + " '" + std::string(1, '\0') + "' \"" + nul + "\""},
        {CheckGroupName("staff:x"), "separator " + group + " ':' \"staff:x\""},
        {CheckGroupName(g70), "too long " + group + " 70/63 \"" + g70 + "\""},
        {CheckGroupName(""), "fits"},
        {CheckAddress("10.0.0.1@x"), "separator " + address + " '@' \"10.0.0.1@x\""},
        {CheckAddress(a64), "too long " + address + " 64/63 \"" + a64 + "\""},
        {CheckAddress("192.52.62."), "fits"},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.problem), c.found);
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
    EXPECT_EQ(Found(CheckUserRecord(record)),
              "line too long " + Id(Field::UserRecord) + " 578/511");

    record.note = "a:b";
    EXPECT_EQ(Found(CheckUserRecord(record)), "separator " + Id(Field::Note) + " ':' \"a:b\"");
    record.note = "";
    record.password = "p\r";
    EXPECT_EQ(CheckUserRecord(record)->separator, '\r');
    record.password = "se:cret";
    // A password is never quoted back.
    EXPECT_EQ(Found(CheckUserRecord(record)), "separator " + Id(Field::Password) + " ':'");
}

TEST(FormatLimits, MountLines) {
    MountLine line{"/srv/ftp", "/pub", "default", "default", "754", true};
    EXPECT_FALSE(CheckMountLine(line));
    line.virtualPath = "/a|b";
    EXPECT_EQ(Found(CheckMountLine(line)), "separator " + Id(Field::VirtualPath) + " '|' \"/a|b\"");
    line.virtualPath = "/" + std::string(500, 'v');
    EXPECT_EQ(CheckMountLine(line)->kind, Kind::LineTooLong);
    EXPECT_EQ(CheckMountLine(line)->field, Field::MountLine);
    EXPECT_EQ(Found(CheckLine(Field::MountLine, std::string(511, 'x'))), "fits");
}

TEST(FormatLimits, ParseUnsigned32) {
    std::uint32_t value = 7;
    EXPECT_FALSE(ParseUnsigned32(Field::Ratio, " 4294967295\t", value));
    EXPECT_EQ(value, 4294967295u);
    EXPECT_FALSE(ParseUnsigned32(Field::Ratio, "0", value));
    EXPECT_EQ(value, 0u);
    value = 7;
    for (const char* bad : {"4294967296", "-1", "12a", "1 2", "+5", "99999999999999999999"}) {
        auto problem = ParseUnsigned32(Field::Ratio, bad, value);
        ASSERT_TRUE(problem) << bad;
        EXPECT_EQ(problem->kind, Kind::NotANumber) << bad;
    }
    EXPECT_EQ(Found(ParseUnsigned32(Field::Ratio, "x", value)),
              "not a number " + Id(Field::Ratio) + " \"x\"");
    EXPECT_EQ(ParseUnsigned32(Field::Ratio, "  ", value)->kind, Kind::Empty);
    EXPECT_EQ(value, 7u);
}

}  // namespace
}  // namespace ftpd
