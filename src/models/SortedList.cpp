#include "models/SortedList.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <utility>

#include "formats/AsciiCase.h"

namespace ftpd {

bool SortedList::Less(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Mount lines share long prefixes: equal bytes are equal in any case, so they are
    // skipped eight at a time and only differing bytes are folded.
    while (i < common) {
        while (i + 8 <= common) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) break;
            i += 8;
        }
        while (i < common && a[i] == b[i]) ++i;
        if (i == common) break;
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x < y;
        ++i;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // "Adm" and "adm": a fixed order, upper case first
}

void SortedList::Assign(std::vector<std::string> entries) {
    Fill(std::move(entries), repeats_ == Repeats::Drop);
}

void SortedList::AssignDistinct(std::vector<std::string> entries) {
    Fill(std::move(entries), true);
}

void SortedList::Fill(std::vector<std::string> entries, bool dropRepeats) {
    if (observer_) observer_->BeginReset();
    // Fold every entry once into one buffer and sort views of it with memcmp: folding
    // inside each comparison made 100,000 names several times slower. The order is Less's.
    std::string folded;
    std::size_t total = 0;
    for (const std::string& entry : entries) total += entry.size();
    folded.reserve(total);
    for (const std::string& entry : entries)
        for (char c : entry) folded.push_back(AsciiLower(c));
    struct Keyed {
        std::string_view folded;
        std::size_t index;
    };
    std::vector<Keyed> keyed(entries.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keyed[i] = {std::string_view(folded).substr(at, entries[i].size()), i};
        at += entries[i].size();
    }
    std::sort(keyed.begin(), keyed.end(), [&entries](const Keyed& a, const Keyed& b) {
        if (const int order = a.folded.compare(b.folded); order != 0) return order < 0;
        return entries[a.index] < entries[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(entries.size());
    for (const Keyed& k : keyed) {
        std::string& entry = entries[k.index];
        if (dropRepeats && !sorted.empty() && sorted.back() == entry) continue;
        sorted.push_back(std::move(entry));
    }
    entries_ = std::move(sorted);
    selected_ = -1;
    ++revision_;
    if (observer_) observer_->EndReset();
}

void SortedList::Clear() { Assign({}); }

std::size_t SortedList::Insert(std::string_view text) {
    const auto it = std::upper_bound(
        entries_.begin(), entries_.end(), text,
        [](std::string_view value, const std::string& entry) { return Less(value, entry); });
    const auto row = static_cast<std::size_t>(it - entries_.begin());
    // Less breaks ties byte for byte, so an equal entry can only stand just before.
    if (repeats_ == Repeats::Drop && row > 0 && entries_[row - 1] == text) return row - 1;
    if (observer_) observer_->BeginInsert(row);
    entries_.insert(it, std::string(text));
    if (selected_ >= 0 && static_cast<std::size_t>(selected_) >= row) ++selected_;
    ++revision_;
    if (observer_) observer_->EndInsert();
    return row;
}

void SortedList::RemoveAt(std::size_t row) {
    if (row >= entries_.size()) return;
    if (observer_) observer_->BeginRemove(row);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
    const auto at = static_cast<long>(row);
    if (selected_ == at) {
        selected_ = -1;
    } else if (selected_ > at) {
        --selected_;
    }
    ++revision_;
    if (observer_) observer_->EndRemove();
}

bool SortedList::Remove(std::string_view text) {
    const long row = Find(text);
    if (row < 0) return false;
    RemoveAt(static_cast<std::size_t>(row));
    return true;
}

long SortedList::Find(std::string_view text) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [](const std::string& entry, std::string_view value) { return Less(entry, value); });
    if (it == entries_.end() || *it != text) return -1;
    return static_cast<long>(it - entries_.begin());
}

void SortedList::Select(long row) {
    selected_ = (row >= 0 && static_cast<std::size_t>(row) < entries_.size()) ? row : -1;
}

const std::string* SortedList::SelectedEntry() const {
    return selected_ >= 0 ? &entries_[static_cast<std::size_t>(selected_)] : nullptr;
}

std::string SortedList::SelectedText() const {
    const std::string* entry = SelectedEntry();
    return entry ? *entry : std::string();
}

}  // namespace ftpd
