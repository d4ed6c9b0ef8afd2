#pragma once
// Internals of LineList, shared by the class and by ReadLineList, which fills a list
// with views into the blocks it reads the file into.
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "lists/LargeMemory.h"
#include "LineList.h"

namespace ftpd {

// Open addressing with linear probing. A slot holds the upper 32 bits of the entry's
// hash and its id + 1 (0 = free); the stored bits place the entry, so growing never
// hashes a line again.
class LineIndex {
public:
    struct Probe {
        std::size_t slot;
        bool found;
        std::uint32_t id;
    };
    static std::uint32_t HashOf(std::string_view line);

    Probe Find(std::string_view line, std::uint32_t hash,
               const std::deque<std::string_view>& entries) const;
    void Put(std::size_t slot, std::uint32_t hash, std::uint32_t id);
    void Erase(std::size_t slot);
    void ReserveFor(std::size_t count);  // room for `count` entries; may move slots
    // Starts loading the slot where `hash` begins its search, for a Find soon after.
    void Prefetch(std::uint32_t hash) const {
        if (capacity_ != 0) __builtin_prefetch(&slots_[hash & mask_]);
    }
    void Clear();
    std::size_t size() const { return count_; }

private:
    std::size_t Home(std::uint64_t slotValue) const { return (slotValue >> 32) & mask_; }
    LargeArray<std::uint64_t> slots_;
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

struct LineList::Impl {
    enum class Where { InsertionRule, End };

    // The entries' bytes. Blocks never move, so entries view into them.
    std::vector<LargeArray<char>> blocks;
    std::size_t blockBytes = 0;
    char* spare = nullptr;  // free room at the end of the newest copy block
    std::size_t spareBytes = 0;

    std::deque<std::string_view> entries;  // by id; a removed id holds a null view
    std::deque<std::uint32_t> order;       // ids in list order
    std::size_t liveBytes = 0;
    std::size_t removedIds = 0;
    LineIndex index;

    char* NewBlock(std::size_t bytes);
    std::string_view Store(std::string_view bytes);
    bool Contains(std::string_view line) const;
    // Adds `line` unless present. `line` already lives in a block when `copy` is false.
    bool Add(std::string_view line, Where where, bool copy);
    bool Add(std::string_view line, std::uint32_t hash, Where where, bool copy);
    void RemoveId(std::size_t slot, std::uint32_t id, std::size_t orderIndex);
    void CopyFrom(const Impl& source);  // into an empty Impl, compactly, in list order
    void CompactIfWasteful();
};

}  // namespace ftpd
