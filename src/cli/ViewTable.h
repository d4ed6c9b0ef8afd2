#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lists/LargeMemory.h"

namespace ftpd::cli {

// Keys that view a buffer the caller keeps (the lines of a data file), each once, with a
// number each. Open addressing in one array of 32-bit slots: a million keys cost a few
// megabytes and no allocation of their own, where a node-based set costs one each. The
// slots live in huge pages: each look-up lands on a random one, and with 4 KiB pages
// `check` on a million users spent most of its time in those look-ups' page-table walks
// (1.49 s against 1.20 s for the check of the bench's files).
class ViewTable {
public:
    // `withValues` false: a set of keys, whose values are all 0 and take no room.
    explicit ViewTable(std::size_t expected = 0, bool withValues = true);

    // Adds `key` with `value` unless the key is there; returns the key's index (in order
    // of addition) and whether it was added.
    std::pair<std::size_t, bool> Insert(std::string_view key, std::uint32_t value);
    // The same in two steps, for keys met one after the other: the hash of a key, whose
    // slot is fetched into the cache, and the insert with that hash a few keys later. Each
    // look-up otherwise waits on memory.
    static std::uint64_t HashOf(std::string_view key);
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }
    std::pair<std::size_t, bool> Insert(std::string_view key, std::uint64_t hash,
                                        std::uint32_t value);
    bool Contains(std::string_view key) const;

    std::size_t size() const { return keys_.size(); }
    // The bytes of every key together.
    std::size_t KeyBytes() const;
    // Copies every key to the end of `store`, which must have room for them all already
    // (so that it does not move), and views them there: the buffer they viewed may go.
    void MoveKeysInto(std::vector<char>& store);
    std::string_view key(std::size_t index) const { return keys_[index]; }
    std::uint32_t value(std::size_t index) const { return withValues_ ? values_[index] : 0; }

private:
    std::size_t Find(std::string_view key,
                     std::uint64_t hash) const;  // its slot, or the free one it would take
    void Grow();
    void NewSlots(std::size_t count);  // all free

    std::vector<std::string_view> keys_;
    std::vector<std::uint32_t> values_;
    bool withValues_ = true;
    // The upper 32 bits of the key's hash over its index + 1; 0 is free. The hash bits spare
    // a look at the key (a cache miss) for most keys that only share the slot.
    LargeArray<std::uint64_t> slots_;
    std::size_t slotCount_ = 0;
    std::size_t mask_ = 0;
};

}  // namespace ftpd::cli
