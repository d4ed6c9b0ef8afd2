#include "cli/ViewTable.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ftpd::cli
