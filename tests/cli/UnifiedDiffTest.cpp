// The --diff text: diff(1)'s unified format with three lines of context, a hunk for each
// group of changes, CR LF ends not shown as changes, passwords as ***.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ChangeReport.h"

namespace ftpd::cli {
namespace {

// Both ends are included, and from above to gives an empty text. The suffix stands before the LF,
// so "\r" makes CR LF lines.
std::string Numbered(int from, int to, const char* suffix = "") {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line" + std::to_string(i) + suffix + "\n";
    return text;
}

TEST(UnifiedDiff, HunksContextAndLineEnds) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::string expected;  // after the two header lines
    };
    const std::string twenty = Numbered(1, 20);
    std::string twoChanges = twenty;
    // The lengths 6 and 7 cover "line3\n" and "line17\n" with their LF, so each replacement swaps
    // exactly one line.
    twoChanges.replace(twoChanges.find("line3\n"), 6, "three\n");
    twoChanges.replace(twoChanges.find("line17\n"), 7, "seventeen\n");
    const std::vector<Case> cases = {
        {"same bytes", twenty, twenty, ""},
        {"CR LF against LF", twenty, Numbered(1, 20, "\r"), ""},
        {"two changes far apart", twenty, twoChanges,
         "@@ -1,6 +1,6 @@\n line1\n line2\n-line3\n+three\n line4\n line5\n line6\n"
         "@@ -14,7 +14,7 @@\n line14\n line15\n line16\n-line17\n+seventeen\n line18\n line19\n"
         " line20\n"},
        {"changes six lines apart share a hunk", Numbered(1, 12),
         "line1\nline2\nTHREE\nline4\nline5\nline6\nline7\nline8\nline9\nTEN\nline11\nline12\n",
         "@@ -1,12 +1,12 @@\n line1\n line2\n-line3\n+THREE\n line4\n line5\n line6\n line7\n"
         " line8\n line9\n-line10\n+TEN\n line11\n line12\n"},
        {"added at the start", Numbered(1, 5), "line0\n" + Numbered(1, 5),
         "@@ -1,3 +1,4 @@\n+line0\n line1\n line2\n line3\n"},
        {"removed at the end", Numbered(1, 5), Numbered(1, 4),
         "@@ -2,4 +2,3 @@\n line2\n line3\n line4\n-line5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string diff = UnifiedDiff("f", &c.before, c.after, false);
        // Without a difference the result is empty, with no header lines either.
        EXPECT_EQ(diff, c.expected.empty() ? "" : "--- f\n+++ f\n" + c.expected);
    }
}

TEST(UnifiedDiff, ANewFileIsAllAddedAndPasswordsAreHidden) {
    const std::string users = "alice:2:pw1:staff:1:0:0:0:0:0:0:0::eng\r\n";
    // A null before means there is no old file: the old range is 0,0, yet both header lines carry
    // the same name. The CR is dropped from the shown line.
    EXPECT_EQ(UnifiedDiff("u", nullptr, users, true),
              "--- u\n+++ u\n@@ -0,0 +1,1 @@\n+alice:2:***:staff:1:0:0:0:0:0:0:0::eng\n");
    EXPECT_EQ(UnifiedDiff("u", nullptr, users, false),
              "--- u\n+++ u\n@@ -0,0 +1,1 @@\n+alice:2:pw1:staff:1:0:0:0:0:0:0:0::eng\n");
}

}  // namespace
}  // namespace ftpd::cli
