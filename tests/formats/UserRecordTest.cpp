/*
 * Checks user lines, which hold 14 fields separated by ':', and the lenient number reading behind
 * them. ParseUserRecord and FormatUserRecord are tested against each other and against fixed text.
 * The table of reading rules builds each expected record from a default one through With, so a
 * case states only what differs from the defaults.
 */
#include "formats/UserRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/LineList.h"

namespace ftpd {
namespace {

using ::testing::ElementsAre;

// The limits share one field for switch and number: 50 means on with 50, while 0 means off.
constexpr const char* kExample = "alice:2::staff:1:50:0:3:2:0:1200:400:night shift:eng";

TEST(UserRecord, ExampleReadsAsDescribedAndWritesBackIdentically) {
    int fields = 0;
    UserRecord r = ParseUserRecord(kExample, &fields);
    EXPECT_EQ(fields, 14);
    EXPECT_EQ(r.name, "alice");
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.password, "");
    EXPECT_EQ(r.group, "staff");
    EXPECT_TRUE(r.accountAllowed);
    EXPECT_TRUE(r.downloadLimitOn);
    EXPECT_EQ(r.downloadLimit, 50u);
    EXPECT_FALSE(r.uploadLimitOn);
    EXPECT_TRUE(r.ratioOn);
    EXPECT_EQ(r.ratio, 3u);
    EXPECT_TRUE(r.maxLoginsOn);
    EXPECT_EQ(r.maxLogins, 2u);
    EXPECT_FALSE(r.ipCheckingDisabled);
    EXPECT_EQ(r.downloaded, 1200u);
    EXPECT_EQ(r.uploaded, 400u);
    EXPECT_EQ(r.note, "night shift");
    EXPECT_EQ(r.language, "eng");
    EXPECT_EQ(FormatUserRecord(r), kExample);
}

TEST(UserRecord, WritesSignedAndUnsignedFields) {
    UserRecord r;
    r.name = "bob";
    r.downloadLimitOn = true;
    // Limits are written signed and byte counters unsigned: 3000000000 - 4294967296 gives
    // -1294967296 in the line, while downloaded stays 4294967295. Reading wraps the negative
    // number back.
    r.downloadLimit = 3000000000u;  // above the largest signed value
    r.uploadLimitOn = false;
    r.uploadLimit = 77;  // off: written as 0
    r.downloaded = 4294967295u;
    r.accountAllowed = false;
    r.ipCheckingDisabled = true;
    const std::string line = FormatUserRecord(r);
    EXPECT_EQ(line, "bob:4:::0:-1294967296:0:0:0:1:4294967295:0::");
    UserRecord back = ParseUserRecord(line);
    EXPECT_EQ(back.downloadLimit, 3000000000u);
    EXPECT_EQ(back.downloaded, 4294967295u);
    // The 77 was written as 0 because its limit is off, so it cannot come back; clearing it makes
    // the two records comparable.
    r.uploadLimit = 0;
    EXPECT_EQ(back, r);
}

struct FieldCase {
    const char* line;
    UserRecord expected;
};

// Takes a plain function pointer, so the lambdas passed here cannot capture anything.
UserRecord With(void (*change)(UserRecord&)) {
    UserRecord r;
    r.name = "u";
    change(r);
    return r;
}

TEST(UserRecord, ReadingRules) {
    const FieldCase cases[] = {
        {"u:4", With([](UserRecord&) {})},
        {"u:7", With([](UserRecord&) {})},
        {"u:02", With([](UserRecord&) {})},  // only the exact texts select a level
        {"u:0", With([](UserRecord& r) { r.level = 0; })},
        {"u:3", With([](UserRecord& r) { r.level = 3; })},
        {"u:4:::0:::::0", With([](UserRecord& r) {
             // The four limit fields are present but empty, and only the text "0" switches a limit
             // off. They therefore read as on, with their numbers at the default.
             r.accountAllowed = false;
             r.downloadLimitOn = true;
             r.uploadLimitOn = true;
             r.ratioOn = true;
             r.maxLoginsOn = true;
         })},
        {"u:4:::x:0:0:0:0:", With([](UserRecord& r) { r.ipCheckingDisabled = true; })},
        {"u:4:::1: +12abc:-1:x5:0", With([](UserRecord& r) {
             // Blanks, a plus sign and trailing letters around 12 are tolerated. -1 wraps to 2^32
             // - 1, and "x5" has no leading number, so the ratio is on without a value.
             r.downloadLimitOn = true;
             r.downloadLimit = 12;
             r.uploadLimitOn = true;
             r.uploadLimit = 4294967295u;
             r.ratioOn = true;
         })},
        {"u:4:::1:0:0:0:0:0:99999999999999999999:-5", With([](UserRecord& r) {
             // Twenty nines end as the largest 32-bit value, and -5 wraps to 4294967296 - 5 =
             // 4294967291.
             r.downloaded = 4294967295u;
             r.uploaded = 4294967291u;
         })},
        {"u:4:::1:0:0:0:0:0:0:0::fra", With([](UserRecord&) {})},
        {"u:4:::1:0:0:0:0:0:0:0::cht", With([](UserRecord& r) { r.language = "cht"; })},
        {"u:4:::1:0:0:0:0:0:0:0::default", With([](UserRecord& r) { r.language = "default"; })},
        {"u:4:pw:grp", With([](UserRecord& r) {
             r.password = "pw";
             r.group = "grp";
         })},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(ParseUserRecord(c.line), c.expected) << c.line;
}

TEST(UserRecord, NoLevelAndNoLanguageWriteBackAsFourAndEmpty) {
    // The record does not keep texts it fails to recognize, so reading and writing a line can
    // change it: level 7 comes back as 4 and the language "fra" as an empty field.
    UserRecord r = ParseUserRecord("u:7:::1:0:0:0:0:0:0:0::fra");
    EXPECT_EQ(FormatUserRecord(r), "u:4:::1:0:0:0:0:0:0:0::");
}

TEST(UserRecord, NamesAndGroupsOfAFile) {
    EXPECT_EQ(UserNameOf(kExample), "alice");
    // Without a ':' the whole line is the name.
    EXPECT_EQ(UserNameOf("nofields"), "nofields");
    LineList lines;
    for (const char* line :
         {"a:2::staff:1", "b:2::guests:1", "c:2::staff", "d:2:::1", "short:1", "e:1::Staff:1"})
        lines.Append(line);
    // A repeated group is listed once, an empty group counts as a name, and case matters, so
    // "staff" and "Staff" both appear.
    EXPECT_THAT(GroupNamesOf(lines), ElementsAre("staff", "guests", "", "Staff"));
    EXPECT_TRUE(GroupNamesOf(LineList()).empty());
}

TEST(ReadLeadingInteger, AsACReaderTakesIt) {
    EXPECT_EQ(ReadLeadingInteger("42"), 42);
    EXPECT_EQ(ReadLeadingInteger("  -7x"), -7);
    EXPECT_EQ(ReadLeadingInteger("+3"), 3);
    EXPECT_EQ(ReadLeadingInteger(""), 0);
    EXPECT_EQ(ReadLeadingInteger("abc"), 0);
    // A sign must be followed directly by a digit; the blank after it ends the number before it
    // starts, which gives 0.
    EXPECT_EQ(ReadLeadingInteger("- 5"), 0);
    // The exact result is left open. It only has to exceed the 32-bit range, which a sum wrapping
    // to a negative number would not.
    EXPECT_GT(ReadLeadingInteger(std::string(100, '9')), 4294967295LL);  // no overflow
}

}  // namespace
}  // namespace ftpd
