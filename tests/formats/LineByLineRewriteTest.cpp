// A file rewritten in file order keeps every byte but the changed lines, and can be put
// back after its commit from the file it read.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "formats/LineByLineRewrite.h"

namespace ftpd::test {
namespace {

// "old" becomes "new" wherever a line starts with it; "drop" lines go.
std::optional<std::string> Rename(std::string_view line) {
    if (line.starts_with("old")) return "new" + std::string(line.substr(3));
    if (line == "drop") return std::string();
    return std::nullopt;
}

bool StartsNew(std::string_view line) { return line.starts_with("new"); }

TEST(LineByLineRewrite, ChangesOnlyTheChangedLinesWithTheirOwnEnds) {
    const struct {
        const char* shape;
        std::string before;
        std::string after;
        int changed;
    } cases[] = {
        {"mixed ends", "a\r\nold1\nb\r\nold2\r\nc", "a\r\nnew1\nb\r\nnew2\r\nc", 2},
        {"no last line end", "old1", "new1", 1},
        {"a dropped line", "a\r\ndrop\r\nb\r\n", "a\r\nb\r\n", 1},
        // A changed line equal to an earlier one is read once anyway: it goes.
        {"a changed line the file holds", "new1\r\nold1\r\nold1\n", "new1\r\n", 2},
        {"empty lines", "\r\n\nold\r\n\r\n", "\r\n\nnew\r\n\r\n", 1},
        {"nothing to change", "a\r\nb", "a\r\nb", 0},
    };
    TempFolder folder;
    const auto file = folder / "f.txt";
    for (const auto& c : cases) {
        WriteBytes(file, c.before);
        LineByLineRewrite rewrite(file, Rename, StartsNew);
        const LineByLineRewrite::Survey survey = rewrite.Count();
        EXPECT_EQ(survey.changed, c.changed) << c.shape;
        EXPECT_FALSE(survey.tooLong) << c.shape;
        rewrite.Prepare(NewFileMode::Default);
        EXPECT_EQ(ReadBytes(file), c.before) << c.shape << ": nothing in place before Commit";
        rewrite.Commit();
        EXPECT_EQ(ReadBytes(file), c.after) << c.shape;
    }
}

TEST(LineByLineRewrite, TellsTheFirstChangedLineOverTheLimit) {
    TempFolder folder;
    const auto file = folder / "f.txt";
    WriteBytes(file, "a\r\nold" + std::string(509, 'x') + "\r\nold" + std::string(600, 'y') + "\n");
    LineByLineRewrite rewrite(
        file, [](std::string_view line) -> std::optional<std::string> {
            if (line.starts_with("old")) return "longer" + std::string(line.substr(3));
            return std::nullopt;
        },
        [](std::string_view) { return false; });
    const LineByLineRewrite::Survey survey = rewrite.Count();
    ASSERT_TRUE(survey.tooLong);
    EXPECT_EQ(survey.tooLong->first, 2);
    EXPECT_EQ(survey.tooLong->second, 515u);
}

TEST(LineByLineRewrite, PutsTheOldBytesBackAfterItsCommit) {
    TempFolder folder;
    const auto file = folder / "f.txt";
    const std::string before = "a\r\nold1\nb" + std::string(300'000, 'z') + "\r\nold2";
    WriteBytes(file, before);
    LineByLineRewrite rewrite(file, Rename, StartsNew);
    rewrite.Prepare(NewFileMode::Default);
    rewrite.Commit();
    ASSERT_NE(ReadBytes(file), before);
    rewrite.PutBack();  // from the file it read, which the commit replaced
    EXPECT_EQ(ReadBytes(file), before);
}

}  // namespace
}  // namespace ftpd::test
