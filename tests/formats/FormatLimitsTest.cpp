/*
 * Checks the rules that decide whether a name, address, number or whole record fits the data
 * files. Each check returns an empty optional when the value fits and otherwise a problem with its
 * kind, field and details. A helper turns that result into one line of text, so that tables can
 * compare it with plain strings. Other cases write a record, read it back and push it past the
 * line limit.
 */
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
    // The kind's number is the index into this table, so the entries have to stay in the order of
    // the enumeration and cover each of its values.
    static const char* const kinds[] = {
        "separator",    "at",       "too long", "line too long", "empty",
        "not a number", "reserved", "control",  "blank at end",  "not an address"};
    std::string text = kinds[static_cast<int>(problem->kind)];
    text += " " + std::to_string(static_cast<int>(problem->field));
    // The separator is shown for the two kinds where a single byte is to blame.
    if (problem->kind == Kind::SeparatorInField || problem->kind == Kind::ControlCharacter)
        text += std::string(" '") + problem->separator + "'";
    if (problem->kind == Kind::TooLong || problem->kind == Kind::LineTooLong)
        text += " " + std::to_string(problem->actual) + "/" + std::to_string(problem->limit);
    // The value is left out when the check did not supply one, as with passwords and lines that
    // are too long.
    if (!problem->value.empty()) text += " \"" + problem->value + "\"";
    return text;
}

std::string Id(Field field) { return std::to_string(static_cast<int>(field)); }

TEST(FormatLimits, NamesAndAddressesSayWhyTheyDoNotFit) {
    const std::string user = Id(Field::UserName), group = Id(Field::Group),
                      address = Id(Field::Address);
    // Names and addresses may have 63 bytes, so 64 is the first length refused. The length 8 keeps
    // the NUL inside the last string.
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
    // The newline and the NUL are reported as separators, not as control characters, since they
    // cannot be stored at all.
    for (const Case& c : cases) EXPECT_EQ(Found(c.problem), c.found);
}

// What a name may be typed as: no control byte, no blank at either end; blanks and 8-bit
// bytes inside stay. A name already in the file is only held to what the file can hold.
TEST(FormatLimits, TypedNamesHoldNoControlBytesNorOuterBlanks) {
    // CheckUserName applies the rules for typing and CheckStoredUserName the looser ones: "bob "
    // and a name with a tab fail the first and pass the second.
    const std::string user = Id(Field::UserName), group = Id(Field::Group);
    // Big5 中文 正, and a character whose trail byte is "@", which only a user name cannot hold.
    const std::string big5 = "\xA4\xA4\xA4\xE5 \xA5\xBF";
    const std::string big5At = "\xA4\xA4\xA4\xE5 \xA5\x40";
    struct Case {
        std::optional<FormatProblem> problem;
        std::string found;
    } cases[] = {
        {CheckUserName("mary ann"), "fits"},
        {CheckUserName(big5), "fits"},
        {CheckGroupName(big5At), "fits"},
        {CheckUserName("tab\tname"), "control " + user + " '\t' \"tab\tname\""},
        {CheckUserName("esc\x1B"), "control " + user + " '\x1B' \"esc\x1B\""},
        {CheckUserName("del\x7F"), "control " + user + " '\x7F' \"del\x7F\""},
        {CheckUserName(" bob"), "blank at end " + user + " \" bob\""},
        {CheckUserName("bob "), "blank at end " + user + " \"bob \""},
        {CheckStoredUserName("bob "), "fits"},
        {CheckStoredUserName("tab\tname"), "fits"},
        {CheckGroupName("staff\t"), "control " + group + " '\t' \"staff\t\""},
        {CheckGroupName(" staff"), "blank at end " + group + " \" staff\""},
        {CheckGroupName("night shift"), "fits"},
    };
    // A tab at the end is reported as a control character, not as a blank at the end, so the order
    // of the checks shows in the result.
    for (const Case& c : cases) EXPECT_EQ(Found(c.problem), c.found);
}

// An address is taken in the forms the server reads: the rule `check` applies.
TEST(FormatLimits, AddressesOnlyInTheFormsTheServerReads) {
    // Besides a full address, a leading part is taken when it ends with a dot.
    for (const char* fits : {"192.168.1.10", "192.168.1.", "10.", "140.141.41."})
        EXPECT_EQ(Found(CheckAddress(fits)), "fits") << fits;
    const std::string address = Id(Field::Address);
    // "1.2.3" is neither a full address nor a part ending with a dot, and "1.2.3.4." has a dot too
    // many. Blanks around an address are not trimmed.
    for (const std::string bad : {"10.0.0.0/8", "2001:db8::1", "not an ip", "999.1.1.1",
                                  "192.168.1.*", "1.2.3.4.", "1.2.3", " 1.2.3.4"})
        EXPECT_EQ(Found(CheckAddress(bad)), "not an address " + address + " \"" + bad + "\"");
}

// Whatever passes the checks reads back as it was written.
TEST(FormatLimits, RecordsThatPassReadBackTheSame) {
    UserRecord record;
    record.name = std::string(63, 'n');
    record.group = std::string(63, 'g');
    record.password = std::string(200, 'p');
    record.note = std::string(130, 'x');
    EXPECT_FALSE(CheckUserRecord(record));
    // The four texts add up to 63 + 63 + 200 + 130 = 456 bytes and the other fields and separators
    // to 22, so the line has 478 of the 511 bytes allowed.
    ASSERT_LE(FormatUserRecord(record).size(), kMaxLineBytes);
    EXPECT_EQ(ParseUserRecord(FormatUserRecord(record)), record);

    // Adds 100 bytes to 478, which gives the 578 below. Each field is still acceptable by itself,
    // so only the check of the whole line can refuse the record.
    record.note += std::string(100, 'x');
    EXPECT_EQ(Found(CheckUserRecord(record)),
              "line too long " + Id(Field::UserRecord) + " 578/511");

    record.note = "a:b";
    EXPECT_EQ(Found(CheckUserRecord(record)), "separator " + Id(Field::Note) + " ':' \"a:b\"");
    record.note = "";
    // A carriage return counts as a separator because it is part of the line end in the file.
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
    // The two paths alone take 8 + 501 = 509 bytes, and the remaining fields push the line over
    // 511.
    line.virtualPath = "/" + std::string(500, 'v');
    EXPECT_EQ(CheckMountLine(line)->kind, Kind::LineTooLong);
    EXPECT_EQ(CheckMountLine(line)->field, Field::MountLine);
    // The limit is inclusive: a line of exactly 511 bytes fits.
    EXPECT_EQ(Found(CheckLine(Field::MountLine, std::string(511, 'x'))), "fits");
}

TEST(FormatLimits, ParseUnsigned32) {
    std::uint32_t value = 7;
    // Blanks and tabs around the number are skipped, and 4294967295 is the largest value 32 bits
    // hold.
    EXPECT_FALSE(ParseUnsigned32(Field::Ratio, " 4294967295\t", value));
    EXPECT_EQ(value, 4294967295u);
    EXPECT_FALSE(ParseUnsigned32(Field::Ratio, "0", value));
    EXPECT_EQ(value, 0u);
    // Set to a known value so that the last check can tell that no failed call wrote to it.
    value = 7;
    // The first entry is one past the largest value, and the last does not fit in 64 bits either,
    // so an overflow must not wrap round to a valid number. Signs are refused, "+" included.
    for (const char* bad : {"4294967296", "-1", "12a", "1 2", "+5", "99999999999999999999"}) {
        auto problem = ParseUnsigned32(Field::Ratio, bad, value);
        ASSERT_TRUE(problem) << bad;
        EXPECT_EQ(problem->kind, Kind::NotANumber) << bad;
    }
    EXPECT_EQ(Found(ParseUnsigned32(Field::Ratio, "x", value)),
              "not a number " + Id(Field::Ratio) + " \"x\"");
    // Nothing but blanks counts as empty, not as a bad number.
    EXPECT_EQ(ParseUnsigned32(Field::Ratio, "  ", value)->kind, Kind::Empty);
    EXPECT_EQ(value, 7u);
}

}  // namespace
}  // namespace ftpd
