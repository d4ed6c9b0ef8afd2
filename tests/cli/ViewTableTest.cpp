#include "cli/ViewTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ftpd::cli {
namespace {

// Keys keep the index and value of their first insertion across every growth of the
// table, and a key is found only when it is there byte for byte.
TEST(ViewTableTest, KeysKeepTheirFirstIndexAndValueAcrossGrowth) {
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back("user" + std::to_string(i * 7919 % 100003));
    keys.emplace_back("");  // an empty line's key is a key like any other
    ViewTable table;        // no size given: it grows many times
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto [index, added] = table.Insert(keys[i], static_cast<std::uint32_t>(i + 10));
        EXPECT_TRUE(added);
        EXPECT_EQ(index, i);
    }
    for (std::size_t i = 0; i < keys.size(); i += 97) {
        const auto [index, added] = table.Insert(keys[i], 1);
        EXPECT_FALSE(added);
        ASSERT_EQ(index, i);
        EXPECT_EQ(table.value(index), i + 10);
        EXPECT_EQ(table.key(index), keys[i]);
    }
    EXPECT_EQ(table.size(), keys.size());
    EXPECT_TRUE(table.Contains("user0"));
    EXPECT_FALSE(table.Contains("user"));
    EXPECT_FALSE(table.Contains("User0"));
    EXPECT_FALSE(ViewTable().Contains(""));
}

// Keys copied into a store of their own are still found, and viewed there, once the
// buffer they viewed is gone; a store without room is refused before anything moves.
TEST(ViewTableTest, KeysMovedIntoAStoreOutliveTheirBuffer) {
    ViewTable table(3, false);
    std::vector<char> store;
    {
        auto bytes = std::make_unique<std::string>("annabelle:bob:carl-the-third");
        const std::string_view text = *bytes;
        table.Insert(text.substr(0, 9), 0);
        table.Insert(text.substr(10, 3), 0);
        table.Insert(text.substr(14), 0);
        EXPECT_EQ(table.KeyBytes(), 26u);
        std::vector<char> tooSmall(15);
        EXPECT_THROW(table.MoveKeysInto(tooSmall), std::logic_error);
        EXPECT_EQ(table.key(0).data(), bytes->data());  // nothing moved
        store.reserve(table.KeyBytes());
        table.MoveKeysInto(store);
    }  // the buffer goes
    EXPECT_EQ(std::string(store.begin(), store.end()), "annabellebobcarl-the-third");
    EXPECT_TRUE(table.Contains("bob"));
    EXPECT_FALSE(table.Contains("bo"));
    EXPECT_EQ(table.key(2), "carl-the-third");
    EXPECT_EQ(table.key(2).data(), store.data() + 12);
    EXPECT_EQ(table.value(1), 0u);
}

}  // namespace
}  // namespace ftpd::cli
