/*
 * Checks the text form of a mount line, six fields joined by '|', and the three permission digits
 * its fifth field carries. The tests work in both directions, formatting structs and parsing text,
 * and mostly compare whole structs so that a stray value in an unexpected field shows up. The
 * parser's own split is also held against GetField, so both ways of reading a line have to agree.
 */
#include "formats/MountLine.h"

#include <gtest/gtest.h>

#include "formats/LineList.h"

namespace ftpd {
namespace {

// Each row is one class and its flags weigh 4, 2 and 1: all three give 7, the first and third give
// 4 + 1 = 5, the first alone gives 4.
Permissions Digits754() { return {{true, true, true}, {true, false, true}, {true, false, false}}; }

TEST(PermissionDigits, FormatEachClassInOrder) {
    EXPECT_EQ(FormatPermissionDigits({}), "000");
    Permission all{true, true, true};
    EXPECT_EQ(FormatPermissionDigits({all, all, all}), "777");
    EXPECT_EQ(FormatPermissionDigits(Digits754()), "754");
    // Single flags show the weights apart: the second flag alone is 2, a class with none is 0, the
    // third flag alone is 1.
    EXPECT_EQ(FormatPermissionDigits({{false, true, false}, {}, {false, false, true}}), "201");
}

// A digit counts by its low three bits: 8 is binary 1000 and sets nothing, 9 is 1001 and sets only
// the flag of weight 1. Text after the third character is ignored, while a shorter text or a
// non-digit among the first three yields nullopt.
TEST(PermissionDigits, ParseCountsThreeBitsOfThreeDigits) {
    Permission none{};
    Permission removeOnly{false, false, true};
    struct Case {
        const char* text;
        std::optional<Permissions> expected;
    } cases[] = {
        {"754", Digits754()},
        {"7545", Digits754()},
        {"888", Permissions{none, none, none}},
        {"999", Permissions{removeOnly, removeOnly, removeOnly}},
        {"000", Permissions{}},
        {"7a5", std::nullopt},
        {"75", std::nullopt},
        {"", std::nullopt},
        {" 75", std::nullopt},
        {"-75", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePermissionDigits(c.text), c.expected) << c.text;
}

TEST(MountLine, FormatAndParseRoundTrip) {
    MountLine line{"/srv/ftp", "/", "alice", "staff", "750", false};
    EXPECT_EQ(FormatMountLine(line), "/srv/ftp|/|alice|staff|750|n");
    int fields = 0;
    EXPECT_EQ(ParseMountLine("/srv/ftp|/|alice|staff|750|n", &fields), line);
    EXPECT_EQ(fields, 6);
    EXPECT_EQ(FormatMountLine(MountLine{"/d", "/d", "default", "default", "754", true}),
              "/d|/d|default|default|754|r");
}

TEST(MountLine, InheritRuleAndShortLines) {
    // Inherit needs exactly "r": neither case nor a trailing blank is forgiven, and every other
    // text reads as false without an error.
    for (const char* flag : {"R", "yes", "n", "", "r "})
        EXPECT_FALSE(ParseMountLine(std::string("/a|/b|u|g|754|") + flag).inherit) << flag;
    EXPECT_TRUE(ParseMountLine("/a|/b|u|g|754|r").inherit);
    // A seventh field is cut off, not joined to the sixth, which would otherwise read "r|extra"
    // and turn inherit off.
    EXPECT_TRUE(ParseMountLine("/a|/b|u|g|754|r|extra").inherit);

    // A field the line lacks is empty, whichever field came before it.
    struct Case {
        const char* line;
        int fields;
        MountLine expected;
    };
    // Fields are placed by position alone: the "r" in "/a|r" is the virtual path, not the flag. An
    // empty field in the middle still counts, so the "/gap" line has 6.
    const Case cases[] = {
        {"/only", 1, {"/only", "", "", "", "", false}},
        {"/a|r", 2, {"/a", "r", "", "", "", false}},
        {"/srv|/short", 2, {"/srv", "/short", "", "", "", false}},
        {"/srv|/four|bob|staff", 4, {"/srv", "/four", "bob", "staff", "", false}},
        {"/srv|/five|bob|staff|750", 5, {"/srv", "/five", "bob", "staff", "750", false}},
        {"/srv|/gap||staff|750|r", 6, {"/srv", "/gap", "", "staff", "750", true}},
    };
    for (const Case& c : cases) {
        int fields = 0;
        EXPECT_EQ(ParseMountLine(c.line, &fields), c.expected) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST(MountLine, FieldsAreTheFieldsGetFieldTakes) {
    // The parser splits once; GetField is the rule every other reader of the file follows.
    for (const char* text : {"", "|", "||||||", "/a", "/a|", "|/b", "/a|/b|u|g|754|r|x|y",
                             "/a|/b|||", "/a|/b|u|g|754|r|", "/a\r|/b"}) {
        const MountLine line = ParseMountLine(text);
        // The order matches GetField's index, so fields[n] pairs with field n. The sixth, index 5,
        // is held as a bool and is compared on its own below.
        const std::string* fields[] = {&line.physicalPath, &line.virtualPath, &line.ownerUser,
                                       &line.ownerGroup, &line.permissionDigits};
        for (int n = 0; n < 5; ++n) {
            // Declared inside the loop so that text from the previous field cannot stand in for
            // one the line lacks.
            std::string expected;
            GetField(n, text, expected, '|');
            EXPECT_EQ(*fields[n], expected) << text << " field " << n;
        }
        std::string inherit;
        // GetField must come first, since it fills the string that the right side of && compares.
        EXPECT_EQ(line.inherit, GetField(5, text, inherit, '|') && inherit == "r") << text;
    }
}

TEST(MountLine, DefaultRootLines) {
    EXPECT_EQ(DefaultRootMountLine("/srv/ftp"), "/srv/ftp|/|default|default|754|r");
    // Besides its owners, the editor's root line differs in the last digit: 755 adds the flag of
    // weight 1 to the third class of 754.
    EXPECT_EQ(EditorRootMountLine("/srv/ftp", "alice", "guests"), "/srv/ftp|/|alice|guests|755|r");
}

}  // namespace
}  // namespace ftpd
