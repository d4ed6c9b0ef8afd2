#pragma once
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "lists/LargeMemory.h"

namespace ftpd {

// One entry of a list as two plain numbers: a list filled from a file keeps each entry's
// place in the block here and sorts them here.
struct EntrySlot {
    std::uint64_t first;
    std::uint64_t second;
};

// The text of one entry of a sorted list, where its bytes are (a view, kept trivial so
// that a GrowingArray holds it).
struct EntryText {
    const char* data;
    std::size_t size;
};

// The texts of a sorted list's entries, in order, as views: a random-access range of
// std::string_view over an array of slots that grows as a vector does.
class EntryViews {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        explicit const_iterator(const EntryText* slot) : slot_(slot) {}
        std::string_view operator*() const { return TextOf(*slot_); }
        std::string_view operator[](difference_type n) const { return TextOf(slot_[n]); }
        const_iterator& operator++() {
            ++slot_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++slot_;
            return old;
        }
        const_iterator& operator--() {
            --slot_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            --slot_;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            slot_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            slot_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return a.slot_ - b.slot_;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.slot_ == b.slot_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.slot_ <=> b.slot_; }

    private:
        const EntryText* slot_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using const_reference = std::string_view;

    EntryViews() = default;
    explicit EntryViews(GrowingArray<EntryText> held) : slots_(std::move(held)) {}

    static EntryText SlotOf(std::string_view text) { return {text.data(), text.size()}; }
    static std::string_view TextOf(const EntryText& slot) { return {slot.data, slot.size}; }

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    const_iterator begin() const { return const_iterator(slots_.begin()); }
    const_iterator end() const { return const_iterator(slots_.end()); }
    std::string_view operator[](std::size_t row) const { return TextOf(slots_[row]); }
    std::string_view front() const { return TextOf(slots_[0]); }

    void Insert(std::size_t row, std::string_view text) { slots_.InsertAt(row, SlotOf(text)); }
    void Erase(std::size_t row) { slots_.EraseAt(row); }

    friend bool operator==(const EntryViews& a, const EntryViews& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    GrowingArray<EntryText> slots_;
};

}  // namespace ftpd
