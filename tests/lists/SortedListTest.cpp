#include "lists/SortedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ftpd {
namespace {

using Repeats = SortedList::Repeats;
using Lines = std::vector<std::string>;

TEST(SortedList, OrdersAsciiCaseFoldedWithTiesByteForByte) {
    SortedList list(Repeats::Keep);
    // Letters fold to lower case, so "_" sorts before them; bytes above 127 are never
    // folded and sort after every ASCII letter.
    list.Assign({"b", "\xE7\x8E\x8B", "adm", "Adm", "a", "B", "a_z", "aZ", "ADM"});
    EXPECT_EQ(Texts(list),
              (Lines{"a", "a_z", "ADM", "Adm", "adm", "aZ", "B", "b", "\xE7\x8E\x8B"}));
    // Inserting one at a time gives the order filling at once gives.
    SortedList oneByOne(Repeats::Keep);
    for (const char* text : {"b", "\xE7\x8E\x8B", "adm", "Adm", "a", "B", "a_z", "aZ", "ADM"})
        oneByOne.Insert(text);
    EXPECT_EQ(oneByOne.entries(), list.entries());
}

TEST(SortedList, BigFillsOrderAsLessDoes) {
    // A big fill sorts by keys of eight bytes after the prefix every entry shares, then by
    // the next eight within runs of equal keys: entries that differ only in letter case,
    // at a NUL byte, in length at a key's edge, or after many equal bytes must still come
    // out in the order Less gives.
    std::mt19937 random(20261216);
    const std::string pieces[] = {"a",    "A",  "b",  "_",      std::string(1, '\0'),
                                  "\xE7", "Z",  "z",  "|/dept", "/team",
                                  "1",    "12", "123"};
    for (const std::string& shared : {std::string(), std::string("/srv/ftp/data/disk")}) {
        Lines entries;
        for (int i = 0; i < 3000; ++i) {
            std::string entry = shared;
            const int count = static_cast<int>(random() % 12);
            for (int p = 0; p < count; ++p) entry += pieces[random() % std::size(pieces)];
            entries.push_back(entry);
        }
        Lines expected = entries;
        std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            return SortedList::Less(a, b);
        });
        SortedList kept(Repeats::Keep);
        kept.Assign(entries);
        EXPECT_EQ(Texts(kept), expected) << "shared prefix: " << shared;
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        SortedList dropped(Repeats::Drop);
        dropped.Assign(entries);
        EXPECT_EQ(Texts(dropped), expected) << "shared prefix: " << shared;
    }
}

TEST(SortedList, PackedEntriesFromAnAdoptedBlockKeepTheirBytes) {
    // A reader fills a block and adds entries out of it, each staying where it is; inserted
    // entries live apart and survive until the next fill.
    const std::string file = "b\r\nA\r\n\r\nc";
    LargeArray<char> block = MakeLargeArray<char>(file.size());
    std::copy(file.begin(), file.end(), block.get());
    const char* bytes = block.get();
    PackedEntries packed;
    packed.AdoptBlock(std::move(block), file.size());
    for (const auto& [at, size] : {std::pair{0, 1}, std::pair{3, 1}, std::pair{8, 1}})
        packed.Add(std::string_view(bytes + at, static_cast<std::size_t>(size)));
    EXPECT_EQ(packed.Views(), (std::vector<std::string_view>{"b", "A", "c"}));
    SortedList list(Repeats::Keep);
    list.Assign(std::move(packed));
    list.Insert("B");
    EXPECT_EQ(Texts(list), (Lines{"A", "B", "b", "c"}));
}

TEST(SortedList, RepeatsAreKeptOrDroppedByPolicy) {
    const struct {
        Repeats repeats;
        Lines assigned;
        std::size_t rowOfRepeat;  // what Insert("b") returns
    } cases[] = {
        {Repeats::Keep, {"a", "b", "b", "c"}, 3},
        {Repeats::Drop, {"a", "b", "c"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeats == Repeats::Keep ? "keep" : "drop");
        SortedList list(c.repeats);
        list.Assign({"c", "b", "a", "b"});
        EXPECT_EQ(Texts(list), c.assigned);
        EXPECT_EQ(list.Find("b"), 1);
        EXPECT_EQ(list.Insert("b"), c.rowOfRepeat);
        EXPECT_EQ(list.size(), c.assigned.size() + (c.repeats == Repeats::Keep ? 1 : 0));
        EXPECT_EQ(list.Find("B"), -1);  // found byte for byte only
    }
}

TEST(SortedList, SelectionStaysOnItsEntry) {
    SortedList list(Repeats::Drop);
    list.Assign({"carol", "alice", "dave"});
    list.Select(list.Find("carol"));
    list.Insert("bob");  // before the selection
    EXPECT_EQ(list.SelectedText(), "carol");
    list.Insert("erin");  // after it
    EXPECT_EQ(list.SelectedText(), "carol");
    EXPECT_TRUE(list.Remove("alice"));
    EXPECT_EQ(list.SelectedText(), "carol");
    EXPECT_FALSE(list.Remove("nobody"));
    EXPECT_TRUE(list.Remove("carol"));
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.SelectedEntry(), std::nullopt);
    EXPECT_EQ(list.SelectedText(), "");
    list.Select(99);
    EXPECT_EQ(list.selected(), -1);
    list.Select(0);
    list.Assign({"x"});  // a new filling selects nothing
    EXPECT_EQ(list.selected(), -1);
}

class Recorder : public SortedListObserver {
public:
    void BeginInsert(std::size_t row) override { log += "+" + std::to_string(row); }
    void EndInsert() override { log += "."; }
    void BeginRemove(std::size_t row) override { log += "-" + std::to_string(row); }
    void EndRemove() override { log += "."; }
    void BeginReset() override { log += "["; }
    void EndReset() override { log += "]"; }
    std::string log;
};

TEST(SortedList, ObserverAndRevisionFollowEveryChangeAndOnlyThose) {
    SortedList list(Repeats::Drop);
    Recorder recorder;
    list.SetObserver(&recorder);
    list.Assign({"b", "d"});
    const auto revision = list.Revision();
    list.Insert("c");
    list.Insert("c");  // dropped: no change
    list.RemoveAt(0);
    list.RemoveAt(9);  // no such row: no change
    list.Remove("d");
    EXPECT_EQ(recorder.log, "[]+1.-0.-1.");
    EXPECT_EQ(list.Revision(), revision + 3);
    EXPECT_EQ(Texts(list), Lines{"c"});
}

}  // namespace
}  // namespace ftpd
