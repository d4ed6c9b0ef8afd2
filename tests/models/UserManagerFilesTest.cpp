#include "models/UserManagerFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace ftpd {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;  // the reader's block

std::vector<std::string> Streamed(const std::string& path, std::optional<LongLine>& longLine) {
    std::vector<std::string> entries;
    longLine = ForEachEntryOfFile(path, [&](std::string_view e) { entries.emplace_back(e); });
    return entries;
}

// The reader takes the entries the line-list reader takes, in file order, wherever the
// block ends fall: inside a line, between the CR and the LF of a line end, or inside a
// line longer than the block.
TEST(UserManagerFilesTest, BlockReaderTakesTheLineListReadersEntries) {
    const std::string filler(kBlock - 10, 'f');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"line across a block end", std::string(kBlock - 5, 'a') + "\r\nsecond line\r\nthird"},
        {"CR and LF in two blocks", std::string(kBlock - 1, 'b') + "\r\nnext\r\n"},
        {"line longer than a block", "head\r\n" + std::string(2 * kBlock + 700, 'c') + "\r\ntail"},
        {"empty lines, lone CR, no last line end", "one\r\n\r\n\ntwo\rx\n" + filler + "\nlast\r"},
        // The reader guesses the line count from the first 64 KiB: far too low here, so
        // the entries grow past that guess, and far too high in the next.
        {"long lines first, then many short ones",
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i) s += std::string(290, 'L') + std::to_string(i) + "\r\n";
             for (int i = 0; i < 200000; ++i) s += "u" + std::to_string(i % 1000) + "\n";
             return s;
         }()},
        {"short lines first, then long ones",
         [] {
             std::string s;
             for (int i = 0; i < 40000; ++i) s += "x\n";
             for (int i = 0; i < 2000; ++i) s += std::string(400, 'l') + std::to_string(i) + "\n";
             return s;
         }()},
        {"many short lines",
         [] {
             std::string s;
             for (int i = 0; i < 200000; ++i) s += "user" + std::to_string(i % 1000) + ":2\r\n";
             return s;
         }()},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("data.user", c.bytes);
        const std::string path = folder.File("data.user");
        std::optional<LongLine> longLine;
        const std::vector<std::string> entries = Streamed(path, longLine);

        // The whole-file reader packs the same entries, in the same order.
        PackedEntries packed;
        const std::optional<LongLine> packedLongLine = ReadPackedEntries(path, packed);
        const std::vector<std::string_view> views = packed.Views();
        EXPECT_TRUE(std::equal(views.begin(), views.end(), entries.begin(), entries.end()));
        ASSERT_EQ(packedLongLine.has_value(), longLine.has_value());
        if (longLine) {
            EXPECT_EQ(packedLongLine->lineNumber, longLine->lineNumber);
        }

        LineList list;
        ReadLineList(path, list);
        // The list skips repeats and orders by its insertion rule: compare as sets, and
        // compare the first entry, which both keep first.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front(), std::string(list.front()));
        const std::set<std::string> streamed(entries.begin(), entries.end());
        std::set<std::string> listed;
        for (std::string_view e : list) listed.emplace(e);
        EXPECT_TRUE(streamed == listed);
        ASSERT_EQ(longLine.has_value(), list.longLine().has_value());
        if (longLine) {
            EXPECT_EQ(longLine->lineNumber, list.longLine()->lineNumber);
            EXPECT_EQ(longLine->bytes, list.longLine()->bytes);
        }
    }
    PackedEntries none;
    EXPECT_FALSE(ReadPackedEntries(folder.File("missing.user"), none));
    EXPECT_EQ(none.size(), 0u);
}

TEST(UserManagerFilesTest, LookUpUserTakesTheRecordTheListShowsFirst) {
    test::TempFolder folder;
    // The first line matches: it stays first. Otherwise the last distinct match does.
    folder.Write("first.user", "ann:1:a:g1\r\nbob:1:b:g2\r\nann:1:c:g3\r\n");
    folder.Write("later.user", "bob:1:b:g2\r\nann:1:c:g3\r\nann:1:d:g1\r\nann:1:c:g3\r\n");
    const UserLookup first = LookUpUser(folder.File("first.user"), "ann");
    ASSERT_TRUE(first.record);
    EXPECT_EQ(*first.record, "ann:1:a:g1");
    const UserLookup later = LookUpUser(folder.File("later.user"), "ann");
    ASSERT_TRUE(later.record);
    EXPECT_EQ(*later.record, "ann:1:d:g1");
    std::vector<std::string> groups = later.groups;
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"g1", "g2", "g3"}));

    EXPECT_FALSE(LookUpUser(folder.File("later.user"), "carl").record);
    EXPECT_FALSE(LookUpUser(folder.File("missing.user"), "ann").record);
}

}  // namespace
}  // namespace ftpd
