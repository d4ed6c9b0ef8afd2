/*
 * Checks LineList in memory: the order its insertions give, that an entry is held only once, and
 * that lookups stay right while entries come and go. Fixed examples pin down each rule, then a
 * long random run compares the list with a plain vector. The last test applies the same insertion
 * rule to list box items through CollectListBoxLines.
 */
#include "formats/LineList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ftpd {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Insert puts a new line at index 1, right behind the first: A, then A B, then A C B, then A D C
// B. A line already held returns false and does not move.
TEST(LineList, InsertionRuleKeepsFirstAndReversesTheRest) {
    LineList list;
    for (const char* line : {"A", "B", "C", "D"}) EXPECT_TRUE(list.Insert(line));
    EXPECT_THAT(list.Lines(), ElementsAre("A", "D", "C", "B"));
    EXPECT_FALSE(list.Insert("C"));
    EXPECT_THAT(list.Lines(), ElementsAre("A", "D", "C", "B"));
}

// Append adds at the end and Insert behind the first entry, so "between" lands between x and y.
// Both refuse a repeat.
TEST(LineList, AppendRemoveAndIndexKeepOrder) {
    LineList list;
    EXPECT_TRUE(list.Append("x"));
    EXPECT_TRUE(list.Append("y"));
    EXPECT_TRUE(list.Insert("between"));
    EXPECT_FALSE(list.Append("y"));
    EXPECT_THAT(list.Lines(), ElementsAre("x", "between", "y"));
    EXPECT_EQ(list[2], "y");
    EXPECT_EQ(list.front(), "x");

    EXPECT_TRUE(list.Remove("x"));
    EXPECT_FALSE(list.Remove("x"));
    EXPECT_FALSE(list.Contains("x"));
    EXPECT_EQ(list.front(), "between");
    EXPECT_TRUE(list.Insert("z"));  // after the new first entry
    EXPECT_THAT(list.Lines(), ElementsAre("between", "z", "y"));
    list.RemoveAt(0);
    EXPECT_THAT(list.Lines(), ElementsAre("z", "y"));
    // Two entries are left, so index 2 is one past the last and must throw rather than be ignored.
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
    list.Clear();
    EXPECT_TRUE(list.empty());
    // Clear must also forget which lines were held; otherwise this would be refused as a repeat.
    EXPECT_TRUE(list.Insert("x"));
}

// Case, a trailing space and bytes after a NUL all make a different entry. "a" and "a\0b" are both
// accepted, which a comparison stopping at the first NUL would not allow.
TEST(LineList, EntriesAreComparedByteForByte) {
    LineList list;
    std::string withNul("a\0b", 3);
    EXPECT_TRUE(list.Append("abc"));
    EXPECT_TRUE(list.Append("ABC"));
    EXPECT_TRUE(list.Append("abc "));
    EXPECT_TRUE(list.Append(withNul));
    EXPECT_TRUE(list.Append("a"));
    EXPECT_TRUE(list.Append(""));  // a list box item can be empty
    EXPECT_FALSE(list.Append(""));
    EXPECT_TRUE(list.Contains(withNul));
    EXPECT_EQ(list[3], withNul);
    EXPECT_EQ(list.size(), 6u);
}

// Inserting A, B, C gives A, C, B. The copy must have its own entries and its own lookup: removing
// B from the original leaves B both listed and found in the copy.
TEST(LineList, CopiesAndMovesAreIndependent) {
    LineList original;
    for (const char* line : {"A", "B", "C"}) original.Insert(line);
    LineList copy = original;
    copy.Append("D");
    original.Remove("B");
    EXPECT_THAT(original.Lines(), ElementsAre("A", "C"));
    EXPECT_THAT(copy.Lines(), ElementsAre("A", "C", "B", "D"));
    EXPECT_TRUE(copy.Contains("B"));

    LineList moved = std::move(copy);
    EXPECT_THAT(moved.Lines(), ElementsAre("A", "C", "B", "D"));
    copy = original;  // a moved-from list takes a new value
    EXPECT_THAT(copy.Lines(), ElementsAre("A", "C"));
    LineList empty;
    copy = empty;
    EXPECT_TRUE(copy.empty());
    EXPECT_FALSE(copy.Contains("A"));
}

// Many random changes checked against a plain vector: exercises growing the index,
// removing from probe runs and compacting after many removals.
TEST(LineList, RandomChangesMatchASimpleModel) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(12345);
    LineList list;
    std::vector<std::string> model;
    auto modelHas = [&model](const std::string& s) {
        return std::find(model.begin(), model.end(), s) != model.end();
    };
    for (int step = 0; step < 20000; ++step) {
        // With 3000 possible names over 20000 steps, repeats and successful removals are both
        // frequent.
        std::string line = "line" + std::to_string(random() % 3000);
        switch (random() % 5) {
        case 0:
        case 1: {
            bool added = list.Insert(line);
            EXPECT_EQ(added, !modelHas(line));
            // An empty model takes the line at its end, since begin() + 1 would lie outside the
            // vector.
            if (added) model.insert(model.empty() ? model.end() : model.begin() + 1, line);
            break;
        }
        case 2: {
            bool added = list.Append(line);
            EXPECT_EQ(added, !modelHas(line));
            if (added) model.push_back(line);
            break;
        }
        case 3: {
            auto at = std::find(model.begin(), model.end(), line);
            EXPECT_EQ(list.Remove(line), at != model.end());
            if (at != model.end()) model.erase(at);
            break;
        }
        default:
            if (!model.empty()) {
                std::size_t index = random() % model.size();
                list.RemoveAt(index);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
    }
    ASSERT_THAT(list.Lines(), ElementsAreArray(model));
    // Asks for each possible name, so a removed line that is still found, or a held one that was
    // lost, shows up even when the order of the lines is right.
    for (int i = 0; i < 3000; ++i) {
        std::string line = "line" + std::to_string(i);
        EXPECT_EQ(list.Contains(line), modelHas(line)) << line;
    }
}

// B, then B A, the second B is skipped, then C gives B C A. An empty item is kept like others, but
// only once.
TEST(CollectListBoxLines, MergesItemsByTheInsertionRule) {
    LineList list;
    CollectListBoxLines(std::vector<std::string>{"B", "A", "B", "C"}, list);
    EXPECT_THAT(list.Lines(), ElementsAre("B", "C", "A"));

    LineList withEmpty;
    const char* items[] = {"x", "", "y", ""};
    CollectListBoxLines(items, withEmpty);
    EXPECT_THAT(withEmpty.Lines(), ElementsAre("x", "y", ""));
}

}  // namespace
}  // namespace ftpd
