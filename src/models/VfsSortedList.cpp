/*
 * Keeps a list of strings in the one order that Less defines, so filling sorts once and Insert and
 * Find can use binary search. Changes to the entries are wrapped in a Begin and an End call to the
 * observer, when one is set. The selected row is adjusted between the two, so at End the entries
 * and the selection agree.
 */
#include "models/VfsSortedList.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <utility>

namespace ftpd {
namespace {

unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

bool VfsSortedList::Less(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Mount lines share long prefixes: equal bytes are equal in any case, so they are
    // skipped eight at a time and only differing bytes are folded.
    while (i < common) {
        while (i + 8 <= common) {
            // The byte order of the loaded words does not matter, as they are only tested for
            // equality; memcpy allows any alignment.
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) break;
            i += 8;
        }
        while (i < common && a[i] == b[i]) ++i;
        if (i == common) break;
        const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
        ++i;
    }
    // One text is a prefix of the other, ignoring case: "/pub" sorts before "/PUB/a".
    if (a.size() != b.size()) return a.size() < b.size();
    // Same length and same letters: the raw bytes decide, so "A" (65) comes before "a" (97).
    return a < b;
}

void VfsSortedList::Assign(std::vector<std::string> entries) {
    if (observer_) observer_->BeginReset();
    std::sort(entries.begin(), entries.end(),
              [](const std::string& a, const std::string& b) { return Less(a, b); });
    entries_ = std::move(entries);
    selected_ = -1;
    if (observer_) observer_->EndReset();
}

void VfsSortedList::AssignDistinct(std::vector<std::string> entries) {
    if (observer_) observer_->BeginReset();
    std::sort(entries.begin(), entries.end(),
              [](const std::string& a, const std::string& b) { return Less(a, b); });
    // Less orders equal entries side by side: the order is total, byte for byte.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    entries_ = std::move(entries);
    selected_ = -1;
    if (observer_) observer_->EndReset();
}

void VfsSortedList::Clear() { Assign({}); }

std::size_t VfsSortedList::Insert(std::string_view text) {
    const auto it = std::upper_bound(
        entries_.begin(), entries_.end(), text,
        [](std::string_view value, const std::string& entry) { return Less(value, entry); });
    // Taken before the insertion, which invalidates the iterator.
    const auto row = static_cast<std::size_t>(it - entries_.begin());
    if (observer_) observer_->BeginInsert(row);
    entries_.insert(it, std::string(text));
    // With row 2 selected, an insertion at row 2 or above it moves that entry to row 3.
    if (selected_ >= 0 && static_cast<std::size_t>(selected_) >= row) ++selected_;
    if (observer_) observer_->EndInsert();
    return row;
}

void VfsSortedList::RemoveAt(std::size_t row) {
    // A row out of range changes nothing and the observer hears nothing.
    if (row >= entries_.size()) return;
    if (observer_) observer_->BeginRemove(row);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
    const auto at = static_cast<long>(row);
    if (selected_ == at) {
        selected_ = -1;
    } else if (selected_ > at) {
        --selected_;
    }
    if (observer_) observer_->EndRemove();
}

long VfsSortedList::Find(std::string_view text) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [](const std::string& entry, std::string_view value) { return Less(entry, value); });
    // lower_bound also stops at the next greater entry, so the text itself must be compared.
    if (it == entries_.end() || *it != text) return -1;
    return static_cast<long>(it - entries_.begin());
}

void VfsSortedList::Select(long row) {
    selected_ = (row >= 0 && static_cast<std::size_t>(row) < entries_.size()) ? row : -1;
}

const std::string* VfsSortedList::SelectedEntry() const {
    // Points into the list, so it holds only until the next change of the entries.
    return selected_ >= 0 ? &entries_[static_cast<std::size_t>(selected_)] : nullptr;
}

}  // namespace ftpd
