#include "formats/LineList.h"

#include <gtest/gtest.h>

namespace ftpd {
namespace {

struct FieldCase {
    const char* line;
    int n;
    bool result;
    const char* out;  // after the call, starting from "untouched"
};

TEST(GetField, FieldsResultsAndWhenOutIsKept) {
    const FieldCase cases[] = {
        {"a|b||d", 0, true, "a"},
        {"a|b||d", 1, true, "b"},
        {"a|b||d", 2, true, ""},
        {"a|b||d", 3, true, "d"},
        {"a|b||d", 4, false, "untouched"},
        {"abc", 0, true, "abc"},
        {"abc", 1, false, ""},  // emptied: no separator at all
        {"abc", 2, false, "untouched"},
        {"abc|", 0, true, "abc"},
        {"abc|", 1, true, ""},
        {"abc|", 2, false, "untouched"},
        {"", 0, true, ""},
        {"", 1, false, "untouched"},  // an empty line has no last byte to note
        {"|", 0, true, ""},
        {"|", 1, true, ""},
        {"|x|", 2, true, ""},
        {"a|b", -1, false, "untouched"},
        {"0|1|2|3|4|5|6|7|8|9|10|11|12|13", 13, true, "13"},
        {"0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31|32|"
         "33",
         33, true, "33"},
    };
    for (const FieldCase& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(GetField(c.n, c.line, out, '|'), c.result) << c.line << " field " << c.n;
        EXPECT_EQ(out, c.out) << c.line << " field " << c.n;
        // The view form follows the same rules, and a field it takes lies inside the line.
        const std::string_view line = c.line;
        std::string_view view = "untouched";
        EXPECT_EQ(GetField(c.n, line, view, '|'), c.result) << c.line << " field " << c.n;
        EXPECT_EQ(view, c.out) << c.line << " field " << c.n;
        if (c.result) {
            EXPECT_GE(view.data(), line.data());
            EXPECT_LE(view.data() + view.size(), line.data() + line.size());
        }
    }
}

TEST(GetField, SplitsAtBytesWithoutRegardToDoubleByteCharacters) {
    // Big5 "功" is A5 5C; with "\" as the separator its second byte ends the field.
    std::string out;
    EXPECT_TRUE(GetField(0,
                         "\xA5\x5C"
                         "x",
                         out, '\\'));
    EXPECT_EQ(out, "\xA5");
    EXPECT_TRUE(GetField(1, std::string("a\0b:c", 5), out, ':'));
    EXPECT_EQ(out, "c");
    EXPECT_TRUE(GetField(0, std::string("a\0b:c", 5), out, ':'));
    EXPECT_EQ(out, std::string("a\0b", 3));
}

}  // namespace
}  // namespace ftpd
