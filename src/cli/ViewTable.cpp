/*
 * Numbers distinct keys through open addressing with linear probing. An insert grows the slot
 * array if needed, then probes; a new key is appended to keys_, and its slot gets the upper half
 * of the hash over index + 1. Growing rebuilds only the slots, so an index once returned stays
 * good.
 */
#include "cli/ViewTable.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace ftpd::cli {
namespace {

std::size_t SlotsFor(std::size_t keys) {
    std::size_t slots = 16;
    while (slots < 2 * keys) slots *= 2;  // at most half full: short probe runs
    return slots;
}

std::uint64_t Tag(std::uint64_t hash) { return hash >> 32 << 32; }

}  // namespace

ViewTable::ViewTable(std::size_t expected, bool withValues) : withValues_(withValues) {
    keys_.reserve(expected);
    if (withValues_) values_.reserve(expected);
    NewSlots(SlotsFor(expected));
}

std::uint64_t ViewTable::HashOf(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

std::size_t ViewTable::Find(std::string_view key, std::uint64_t hash) const {
    // Ends because half the slots or more are free. Wrapping with the mask needs a power-of-two
    // slot count.
    for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
        const std::uint64_t at = slots_[slot];
        if (at == 0) return slot;
        if (Tag(at) == Tag(hash) && keys_[static_cast<std::uint32_t>(at) - 1] == key)
            return slot;
    }
}

std::pair<std::size_t, bool> ViewTable::Insert(std::string_view key, std::uint32_t value) {
    return Insert(key, HashOf(key), value);
}

std::pair<std::size_t, bool> ViewTable::Insert(std::string_view key, std::uint64_t hash,
                                               std::uint32_t value) {
    // Comes before Find, whose slot would mean nothing in a new array. With 16 slots the ninth key
    // grows it (2 * 9 > 16), even when that key is a repeat.
    if (2 * (keys_.size() + 1) > slotCount_) Grow();
    const std::size_t slot = Find(key, hash);
    if (slots_[slot] != 0) return {static_cast<std::uint32_t>(slots_[slot]) - 1, false};
    keys_.push_back(key);
    if (withValues_) values_.push_back(value);
    // Read after the push_back, the size is index + 1: the first key stores 1, so no used slot
    // looks free.
    slots_[slot] = Tag(hash) | keys_.size();
    return {keys_.size() - 1, true};
}

void ViewTable::NewSlots(std::size_t count) {
    slots_ = MakeLargeArray<std::uint64_t>(count);
    std::fill_n(slots_.get(), count, 0);
    slotCount_ = count;
    mask_ = count - 1;
}

bool ViewTable::Contains(std::string_view key) const { return slots_[Find(key, HashOf(key))] != 0; }

std::size_t ViewTable::KeyBytes() const {
    std::size_t bytes = 0;
    for (const std::string_view key : keys_) bytes += key.size();
    return bytes;
}

void ViewTable::MoveKeysInto(std::vector<char>& store) {
    // Checked up front: a reallocation midway would leave the keys already moved viewing freed
    // memory.
    if (store.capacity() - store.size() < KeyBytes())
        throw std::logic_error("ViewTable: no room kept for the keys");
    for (std::string_view& key : keys_) {
        const std::size_t at = store.size();
        store.insert(store.end(), key.begin(), key.end());
        key = std::string_view(store.data() + at, key.size());
    }
}

void ViewTable::Grow() {
    NewSlots(DoubledCount(slotCount_));
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        const std::uint64_t hash = HashOf(keys_[index]);
        // The keys are known to differ, so the first free slot will do without comparing.
        std::size_t slot = hash & mask_;
        while (slots_[slot] != 0) slot = (slot + 1) & mask_;
        slots_[slot] = Tag(hash) | (index + 1);
    }
}

}  // namespace ftpd::cli
