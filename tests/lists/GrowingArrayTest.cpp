#include "lists/LargeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <random>
#include <vector>

namespace ftpd {
namespace {

// The array moves to huge pages at 1 MiB, copying what it holds: a random run of every
// change, well past that size, must leave it equal to a vector given the same changes.
TEST(GrowingArray, FollowsAVectorThroughGrowthInsertsAndErasures) {
    std::mt19937 random(20261216);
    GrowingArray<std::uint64_t> array;
    std::vector<std::uint64_t> expected;
    for (std::uint64_t step = 0; step < 200000; ++step) {
        const auto what = random() % 1000;
        if (what < 994 || expected.empty()) {
            array.push_back(step);
            expected.push_back(step);
        } else if (what < 996) {
            const std::size_t at = random() % (expected.size() + 1);
            array.InsertAt(at, step);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), step);
        } else if (what < 998) {
            const std::size_t at = random() % expected.size();
            array.EraseAt(at);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            const std::size_t keep =
                expected.size() - random() % std::min<std::size_t>(expected.size(), 16);
            array.Truncate(keep);
            expected.resize(keep);
        }
    }
    ASSERT_GT(expected.size() * sizeof(std::uint64_t), std::size_t{1} << 20);
    ASSERT_EQ(array.size(), expected.size());
    EXPECT_TRUE(std::equal(array.begin(), array.end(), expected.begin()));

    // A reservation keeps the values and leaves room; moving hands everything over.
    array.reserve(expected.size() * 3);
    GrowingArray<std::uint64_t> moved = std::move(array);
    EXPECT_EQ(array.size(), 0u);
    moved.push_back(7);
    expected.push_back(7);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), expected.begin(), expected.end()));
}

// A count whose bytes wrap size_t would allocate a small block and write past it.
TEST(GrowingArray, ACountTooLargeForMemoryIsRefusedNotWrapped) {
    GrowingArray<std::uint64_t> array;
    const std::size_t wraps = std::numeric_limits<std::size_t>::max() / sizeof(std::uint64_t) + 2;
    EXPECT_THROW(array.reserve(wraps), std::bad_alloc);
    EXPECT_THROW(array.reserve(std::numeric_limits<std::size_t>::max() / sizeof(std::uint64_t)),
                 std::bad_alloc);
    array.push_back(7);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0], 7u);
}

// The same for a block made at once: the wrapped count is refused as new T[count] refuses
// it, and so is doubling a count that would wrap.
TEST(GrowingArray, AWrappedSizeIsRefusedWhereverAnArrayIsMade) {
    const std::size_t max = std::numeric_limits<std::size_t>::max();
    EXPECT_THROW(MakeLargeArray<std::uint64_t>(max / sizeof(std::uint64_t) + 2),
                 std::bad_array_new_length);
    EXPECT_THROW(MakeLargeArray<std::uint32_t>(max / 2), std::bad_array_new_length);
    EXPECT_THROW(DoubledCount(max / 2 + 1), std::bad_array_new_length);
    EXPECT_EQ(DoubledCount(max / 2), max - 1);
    EXPECT_EQ(BytesOfArray<std::uint64_t>(3), 24u);
    const LargeArray<std::uint64_t> small = MakeLargeArray<std::uint64_t>(4);
    EXPECT_NE(small.get(), nullptr);
}

}  // namespace
}  // namespace ftpd
