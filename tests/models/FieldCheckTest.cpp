/*
 * Feeds FieldCheck the text a dialog box could hold and checks whether it stays ok, what reaches
 * the caller's output variable and which FieldProblem is reported. The tables build a new
 * FieldCheck for each row, because a check that has failed keeps its first problem. The last test
 * chains several calls on one object to show which failure counts.
 */
#include "models/FieldCheck.h"

#include <gtest/gtest.h>

namespace ftpd {
namespace {

TEST(FieldCheckTest, NumbersAreTakenOnlyWhenWholeAndInRange) {
    struct Case {
        const char* text;
        std::uint32_t min;
        std::uint32_t max;
        bool ok;
        // Compared only when ok is true; the failing rows merely fill it with 0.
        std::uint32_t value;
    };
    // The rows sit on both sides of each bound. 4294967295 is the largest 32-bit unsigned value
    // and passes, while 4294967296 must fail instead of wrapping to 0. Blanks around a number are
    // accepted, a blank between digits is not.
    const Case cases[] = {
        {"21", 0, 4294967295U, true, 21},
        {" 21 ", 0, 4294967295U, true, 21},
        {"0", 0, 4294967295U, true, 0},
        {"4294967295", 0, 4294967295U, true, 4294967295U},
        {"4294967296", 0, 4294967295U, false, 0},
        {"-1", 0, 4294967295U, false, 0},
        {"", 0, 4294967295U, false, 0},
        {"21a", 0, 4294967295U, false, 0},
        {"abc", 0, 4294967295U, false, 0},
        {"1 2", 0, 4294967295U, false, 0},
        {"0", 1, 65535, false, 0},
        {"70000", 1, 65535, false, 0},
        {"1", 1, 65535, true, 1},
        {"65535", 1, 65535, true, 65535},
    };
    for (const auto& c : cases) {
        // A marker that a failing row must leave in place; 0 would not tell an untouched variable
        // from one that was cleared.
        std::uint32_t value = 7;
        FieldCheck check;
        check.UnsignedInRange(1019, "Max anonymous connections", c.text, c.min, c.max, value);
        EXPECT_EQ(check.ok(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, 7U) << "a failed read changes nothing";
            // The problem repeats the range that was asked for. The member after it holds the
            // limit of a length check, 32 in the length test below, and stays 0 for a range.
            EXPECT_EQ(check.problem(), (FieldProblem{1019, FieldProblem::Kind::NotInRange, c.min,
                                                     c.max, 0, "Max anonymous connections"}));
        }
    }
}

TEST(FieldCheckTest, TimeoutRangeIsSigned) {
    // Both ends belong to the range. "-60" shows that the sign is read: with the sign dropped it
    // would be 60 and pass.
    for (const auto& [text, ok] : {std::pair{"59", false},
                                   {"60", true},
                                   {"100000", true},
                                   {"100001", false},
                                   {"-60", false}}) {
        std::int32_t value = 0;
        FieldCheck check;
        check.IntegerInRange(1003, "Seconds of idling", text, 60, 100000, value);
        EXPECT_EQ(check.ok(), ok) << text;
    }
}

TEST(FieldCheckTest, LengthsCountCharactersForNamesAndBytesForPaths) {
    // 32 characters of three bytes each, 96 bytes in all, so a limit of 32 accepts it only when
    // characters are counted.
    const std::string chinese32 = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) s += "\xE5\x90\x8D";  // 名
        return s;
    }();
    EXPECT_TRUE(FieldCheck().MaxCharacters(1002, "n", std::string(32, 'a'), 32).ok());
    EXPECT_TRUE(FieldCheck().MaxCharacters(1002, "n", chinese32, 32).ok());
    EXPECT_EQ(FieldCheck().MaxCharacters(1002, "Server name", std::string(33, 'a'), 32).problem(),
              (FieldProblem{1002, FieldProblem::Kind::TooManyCharacters, 0, 0, 32, "Server name"}));
    EXPECT_TRUE(FieldCheck().MaxPathBytes(1005, "p", std::string(255, 'a'), 255).ok());
    // Three copies make 96 characters but 288 bytes; only a count of bytes puts them over 255.
    EXPECT_FALSE(FieldCheck().MaxPathBytes(1005, "p", chinese32 + chinese32 + chinese32, 255).ok());
}

// A port is 1 to 65535; a name that becomes a file name names a file in the folder itself.
TEST(FieldCheckTest, PortsAndFileNames) {
    // 3000000000 fits in 32 bits, so it is the upper bound of a port that refuses it and not an
    // overflow.
    for (const auto& [text, ok] : {std::pair{"1", true},
                                   {"65535", true},
                                   {"21", true},
                                   {"0", false},
                                   {"65536", false},
                                   {"3000000000", false}}) {
        std::uint32_t port = 9;
        FieldCheck check;
        check.Port(1003, "Server port", text, port);
        EXPECT_EQ(check.ok(), ok) << text;
        // The conditional calls stoul only for accepted texts; a refused one must leave the 9 set
        // above.
        EXPECT_EQ(port, ok ? static_cast<std::uint32_t>(std::stoul(text)) : 9U) << text;
        if (!ok) {
            EXPECT_EQ(check.problem(), (FieldProblem{1003, FieldProblem::Kind::NotInRange, 1, 65535,
                                                     0, "Server port"}));
        }
    }
    // Only the exact names "." and ".." are refused, so "..x" passes. The name made of bytes above
    // 127 is not valid UTF-8 and is accepted all the same.
    for (const auto& [name, ok] : {std::pair{"main", true},
                                   {"..x", true},
                                   {"a.b", true},
                                   {"\xA4\xA4\xA4\xE5", true},
                                   {"", false},
                                   {".", false},
                                   {"..", false},
                                   {"../escape", false},
                                   {"a/b", false},
                                   {"/abs", false}}) {
        FieldCheck check;
        check.FileName(1002, "Server name", name);
        EXPECT_EQ(check.ok(), ok) << name;
        if (!ok) {
            EXPECT_EQ(check.problem()->kind, FieldProblem::Kind::NotAFileName) << name;
        }
    }
}

TEST(FieldCheckTest, TheFirstFailureWinsAndLaterBoxesAreNotRead) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    FieldCheck check;
    // Each call hands back the check, which allows the chain. All three boxes would fail by
    // themselves, so control id 1 proves that the later ones did not replace the first problem.
    check.Unsigned(1, "a", "x", a).Unsigned(2, "b", "y", b).MaxCharacters(3, "c", "toolong", 1);
    ASSERT_FALSE(check.ok());
    EXPECT_EQ(check.problem()->controlId, 1);
}

}  // namespace
}  // namespace ftpd
