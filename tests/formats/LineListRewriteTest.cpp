// The streamed rewrite writes what reading the file into a list, one change and writing
// the list back write: compared byte for byte on many shapes of file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/LineList.h"
#include "formats/LineListRewrite.h"

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;
using Where = LineListRewrite::Where;

// A record of `name`: its first field, up to ":", is the name.
bool IsOf(std::string_view entry, std::string_view name) {
    // Without a colon, find gives npos and substr takes the whole entry, so a line "a" counts as a
    // record of a. The whole field is compared, so "ab:1" is not one.
    return entry.substr(0, entry.find(':')) == name;
}

// One change to try. Setting both remove and added makes a replacement; where matters only when
// added is set. The added text is a complete entry, not just the part after the name.
struct Edit {
    std::string name;  // the entries of this name are the candidates
    bool remove = false;
    std::optional<std::string> added;
    Where where = Where::InsertionRule;
};

// What the list-holding path writes.
std::string Expected(const fs::path& file, const Edit& edit, const fs::path& out) {
    LineList list;
    ReadLineList(file, list);
    // Removal comes before the addition so that the search cannot meet the new entry: replacing
    // b:1 by b:new must not take out b:new. The loop stops at the first match in list order, which
    // need not be the first in the file, and leaves further records of the name alone.
    if (edit.remove) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (IsOf(list[i], edit.name)) {
                list.RemoveAt(i);
                break;
            }
        }
    }
    if (edit.added) {
        if (edit.where == Where::InsertionRule)
            list.Insert(*edit.added);
        else
            list.Append(*edit.added);
    }
    WriteLineList(list, out);
    return ReadBytes(out);
}

std::string Streamed(const fs::path& file, const Edit& edit, const fs::path& out,
                     std::size_t filterBits) {
    // The rewrite changes its file in place, so it gets a fresh copy. The same got.user serves one
    // edit and filter size after another, hence overwrite_existing.
    fs::copy_file(file, out, fs::copy_options::overwrite_existing);
    LineListRewrite rewrite(out, filterBits);
    rewrite.Survey([&](std::string_view entry) { return IsOf(entry, edit.name); });
    std::optional<std::string> removed;
    // FirstCandidate answers from what Survey matched, so Survey has to run before it. With no
    // candidate, removed stays empty and Write is asked for no removal, just as the loop in
    // Expected then removes nothing.
    if (edit.remove && rewrite.FirstCandidate()) removed = std::string(*rewrite.FirstCandidate());
    rewrite.Write({.removed = removed, .added = edit.added, .where = edit.where});
    return ReadBytes(out);
}

class LineListRewriteTest : public ::testing::Test {
protected:
    // The input is written once and then only read: Expected writes to want.user and Streamed
    // works on a copy, so each edit starts from the same bytes.
    void ExpectSame(const std::string& bytes, const std::vector<Edit>& edits,
                    const std::string& shape) {
        const fs::path file = folder_ / "in.user";
        WriteBytes(file, bytes);
        for (const Edit& edit : edits) {
            const std::string want = Expected(file, edit, folder_ / "want.user");
            // A filter of 64 bits takes almost every entry for a repeat: the check against
            // the file then decides them all.
            for (const std::size_t bits : {LineListRewrite::kFilterBits, std::size_t{64}}) {
                EXPECT_EQ(Streamed(file, edit, folder_ / "got.user", bits), want)
                    << shape << ", name " << edit.name << ", remove " << edit.remove
                    << ", added " << edit.added.value_or("(none)") << ", filter " << bits;
            }
        }
    }
    static std::vector<Edit> EditsOf(const std::vector<std::string>& names) {
        std::vector<Edit> edits;
        for (const std::string& name : names) {
            // Four edits at two places make eight per name. Four names give 32 edits, and with two
            // filter sizes ExpectSame does 64 rewrites of one shape.
            for (const Where where : {Where::InsertionRule, Where::End}) {
                edits.push_back({name, true, std::nullopt, where});
                edits.push_back({name, false, name + ":new", where});
                edits.push_back({name, true, name + ":new", where});
                edits.push_back({name, true, name + ":1", where});  // one the file may hold
            }
        }
        return edits;
    }
    TempFolder folder_;
};

TEST_F(LineListRewriteTest, SmallShapesComeOutAsTheListWritesThem) {
    const struct {
        const char* shape;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one line", "a:1\r\n"},
        {"one line without an end", "a:1"},
        {"CR LF", "a:1\r\nb:1\r\nc:1\r\nd:1\r\n"},
        {"LF", "a:1\nb:1\nc:1\nd:1\n"},
        {"no last line end", "a:1\r\nb:1\r\nc:1"},
        {"a last line ending in CR", "a:1\r\nb:1\r\nc:1\r"},
        {"a lone CR inside", "a:1\r\nb:\r1\r\nc:1\r\r\n"},
        {"empty lines", "\r\n\n\r\na:1\r\n\r\n\nb:1\r\n\r\nc:1\r\n\n"},
        {"only empty lines", "\r\n\n\r\n"},
        {"repeated lines", "a:1\r\nb:1\r\na:1\r\nc:1\r\nb:1\r\nb:1\r\na:1\r\n"},
        {"LF and CR LF repeats", "a:1\nb:1\r\nb:1\na:1\r\n"},
        {"two records of a name", "a:1\r\nb:1\r\nb:2\r\nc:1\r\nb:3\r\nb:2\r\n"},
        {"the first line's name again", "a:1\r\nb:1\r\na:2\r\n"},
        {"NUL bytes", std::string("a:\0x\r\nb:1\r\nc:\0\r\n", 16)},
        {"a line of 511 bytes", "a:1\r\n" + std::string(509, 'x') + ":1\r\nb:1\r\n"},
    };
    // No shape has a record of z, so its edits try a removal that finds nothing and an addition
    // under a new name.
    for (const auto& c : cases) ExpectSame(c.bytes, EditsOf({"a", "b", "c", "z"}), c.shape);
}

TEST_F(LineListRewriteTest, BigShapesAcrossBlocksComeOutAsTheListWritesThem) {
    // The fixed seed gives the same files on every run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    for (const std::size_t lines : {10'000u, 40'000u}) {
        std::string bytes;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < lines; ++i) {
            // Few names, so that lines repeat; lengths up to 511 bytes, so that lines
            // cross the blocks the file is read in.
            const std::string name = "u" + std::to_string(random() % (lines / 3));
            const std::string line =
                name + ":" + std::string(random() % 400, static_cast<char>('a' + random() % 3));
            // Of the ten values, 0 gives an empty line, 1 to 5 a line with CR LF, 6 to 8 one with
            // LF, and 9 one whose text itself ends in CR before its CR LF.
            const int end = static_cast<int>(random() % 10);
            bytes += end == 0 ? "" : line;
            bytes += end < 6 ? "\r\n" : end < 9 ? "\n" : "\r\r\n";
            // With 10,000 lines this notes the names at 0, 997 and so on to 9970, eleven in all. A
            // name is noted even when its line was left empty.
            if (i % 997 == 0) names.push_back(name);
        }
        bytes += "u1:last";  // no line end
        names.push_back("u1");
        std::vector<Edit> edits = EditsOf({names[1]});
        edits.push_back({names[names.size() / 2], true, std::nullopt, Where::InsertionRule});
        ExpectSame(bytes, edits, std::to_string(lines) + " lines");
    }
}

TEST_F(LineListRewriteTest, AFileOfMoreRepeatsThanAreKeptByPlaceComesOutTheSame) {
    std::string bytes = "a:0\r\n";
    // Only seven different texts occur, b:0 to b:6. As 7 is odd, each appears with both line ends:
    // b:0 has CR LF at i = 0 and LF at i = 7.
    for (int i = 0; i < 70'000; ++i) bytes += "b:" + std::to_string(i % 7) + (i % 2 ? "\n" : "\r\n");
    bytes += "c:1\r\n";
    ExpectSame(bytes, EditsOf({"b", "c"}), "70,000 repeats");
}

TEST_F(LineListRewriteTest, AnOverLongLineIsRefusedAndNothingIsWritten) {
    const fs::path file = folder_ / "long.user";
    const std::string bytes = "a:1\r\n" + std::string(600, 'x') + "\r\nb:1\r\n";
    WriteBytes(file, bytes);
    LineListRewrite rewrite(file);
    rewrite.Survey([](std::string_view entry) { return IsOf(entry, "b"); });
    ASSERT_TRUE(rewrite.longLine());
    EXPECT_EQ(rewrite.longLine()->lineNumber, 2u);
    // Survey only reports the long line; it is Write that throws. The bytes are compared
    // afterwards because the refusal must come before the file is touched.
    EXPECT_THROW(rewrite.Write({.removed = "b:1", .added = std::nullopt}), LongLineError);
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST_F(LineListRewriteTest, TheFirstCandidateIsTheOneAListSearchFinds) {
    const fs::path file = folder_ / "c.user";
    // The answers follow the list's order, not the file's: the first line stays in front, each
    // later new line goes right behind it, and a repeat is ignored. In the third case b:1, a:2,
    // a:1 become b:1, a:1, a:2; the second a:2 changes nothing, so a:1 is found first.
    const struct {
        std::string bytes;
        std::optional<std::string> first;
    } cases[] = {
        {"b:1\r\na:1\r\na:2\r\n", "a:2"},
        {"a:1\r\nb:1\r\na:2\r\n", "a:1"},
        {"b:1\r\na:2\r\na:1\r\na:2\r\n", "a:1"},
        {"b:1\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        WriteBytes(file, c.bytes);
        LineListRewrite rewrite(file);
        rewrite.Survey([](std::string_view entry) { return IsOf(entry, "a"); });
        const auto found = rewrite.FirstCandidate();
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.first) << c.bytes;
    }
}

}  // namespace
}  // namespace ftpd::test
