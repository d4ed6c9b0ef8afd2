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

void PackedEntries::Reserve(std::size_t bytes, std::size_t count) {
    if (bytes > capacity_) {
        LargeArray<char> larger = MakeLargeArray<char>(bytes);
        if (used_ > 0) std::memcpy(larger.get(), bytes_.get(), used_);
        bytes_ = std::move(larger);
        capacity_ = bytes;
    }
    ends_.reserve(count);
}

void PackedEntries::AdoptBlock(LargeArray<char> block, std::size_t capacity) {
    bytes_ = std::move(block);
    capacity_ = capacity;
    used_ = 0;
    ends_.clear();
}

void PackedEntries::Add(std::string_view entry) {
    if (entry.size() > capacity_ - used_)
        Reserve(std::max({capacity_ * 2, used_ + entry.size(), std::size_t{4096}}), 0);
    // memmove: an entry of an adopted block lies in it, at or after its new place.
    if (!entry.empty()) std::memmove(bytes_.get() + used_, entry.data(), entry.size());
    used_ += entry.size();
    ends_.push_back(used_);
}

std::vector<std::string_view> PackedEntries::Views() const {
    std::vector<std::string_view> views;
    views.reserve(ends_.size());
    std::size_t begin = 0;
    for (const std::size_t end : ends_) {
        views.emplace_back(bytes_.get() + begin, end - begin);
        begin = end;
    }
    return views;
}

PackedEntries PackEntries(const std::vector<std::string>& entries) {
    PackedEntries packed;
    std::size_t total = 0;
    for (const std::string& entry : entries) total += entry.size();
    packed.Reserve(total, entries.size());
    for (const std::string& entry : entries) packed.Add(entry);
    return packed;
}

void SortedList::Assign(const std::vector<std::string>& entries) {
    Fill(PackEntries(entries), repeats_ == Repeats::Drop);
}

void SortedList::Assign(PackedEntries entries) {
    Fill(std::move(entries), repeats_ == Repeats::Drop);
}

void SortedList::AssignDistinct(const std::vector<std::string>& entries) {
    Fill(PackEntries(entries), true);
}

void SortedList::AssignDistinct(PackedEntries entries) { Fill(std::move(entries), true); }

namespace {

// The order of Less through keys of eight folded bytes: most comparisons of a big list
// then look at two integers, not at two texts far apart in memory. Entries are sorted by
// the key at a place where all of them agree before it (at first the prefix every entry
// shares, as mount lines share a folder), and each run of equal keys by the next eight
// bytes. Keys that differ order as Less does: a shorter entry pads with zeros, and comes
// first in Less too; a run whose entries all end within the key is ordered by Less.
struct KeyedEntry {
    std::uint64_t key;
    std::uint32_t begin;
    std::uint32_t size;
};

// Eight bytes of `entry` from `offset`, ASCII letters folded, zeros past its end, read
// as a big-endian number so that numbers order as the bytes do.
std::uint64_t KeyAt(const char* entry, std::size_t size, std::size_t offset) {
    std::uint64_t x = 0;
    if (offset < size) std::memcpy(&x, entry + offset, std::min<std::size_t>(8, size - offset));
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t low7 = x & ~kHigh;
    const std::uint64_t fromA = low7 + (0x80 - 'A') * kOnes;      // high bit: byte >= 'A'
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit: byte > 'Z'
    const std::uint64_t upper = fromA & ~pastZ & ~x & kHigh;      // and not above 127
    x |= upper >> 2;                                              // 0x80 >> 2 == 'a' - 'A'
    return __builtin_bswap64(x);
}

class KeyedSort {
public:
    explicit KeyedSort(const char* bytes) : bytes_(bytes) {}

    // Sorts [first, last), whose entries agree, letters folded, on their first `offset`
    // bytes.
    void Sort(KeyedEntry* first, KeyedEntry* last, std::size_t offset) {
        for (KeyedEntry* k = first; k != last; ++k)
            k->key = KeyAt(bytes_ + k->begin, k->size, offset);
        std::sort(first, last,
                  [](const KeyedEntry& a, const KeyedEntry& b) { return a.key < b.key; });
        for (KeyedEntry* run = first; run != last;) {
            KeyedEntry* end = run + 1;
            while (end != last && end->key == run->key) ++end;
            const bool goesOn = std::any_of(
                run, end, [offset](const KeyedEntry& k) { return k.size > offset + 8; });
            constexpr std::ptrdiff_t kFewEnough = 16;
            if (end - run > kFewEnough && goesOn) {
                Sort(run, end, offset + 8);
            } else if (end - run > 1) {
                std::sort(run, end, [this](const KeyedEntry& a, const KeyedEntry& b) {
                    return SortedList::Less(View(a), View(b));
                });
            }
            run = end;
        }
    }

    std::string_view View(const KeyedEntry& k) const { return {bytes_ + k.begin, k.size}; }

private:
    const char* bytes_;
};

std::size_t SharedPrefix(const char* bytes, const std::vector<std::size_t>& ends) {
    if (ends.empty()) return 0;
    std::size_t shared = ends.front();
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
        const std::size_t size = std::min(shared, end - begin);
        shared = static_cast<std::size_t>(std::mismatch(bytes, bytes + size, bytes + begin).first -
                                          bytes);
        begin = end;
    }
    return shared;
}

}  // namespace

void SortedList::Fill(PackedEntries entries, bool dropRepeats) {
    if (observer_) observer_->BeginReset();
    inserted_.clear();
    entries_.clear();
    filled_ = std::move(entries.bytes_);
    const char* bytes = filled_.get();
    std::vector<std::string_view> views;
    if (entries.used_ <= UINT32_MAX) {
        std::vector<KeyedEntry> keyed;
        keyed.reserve(entries.ends_.size());
        std::size_t begin = 0;
        for (const std::size_t end : entries.ends_) {
            keyed.push_back(
                {0, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)});
            begin = end;
        }
        const std::size_t shared = SharedPrefix(bytes, entries.ends_);
        entries.ends_ = {};  // no longer needed while sorting
        KeyedSort(bytes).Sort(keyed.data(), keyed.data() + keyed.size(), shared);
        views.reserve(keyed.size());
        for (const KeyedEntry& k : keyed) views.emplace_back(bytes + k.begin, k.size);
    } else {  // more bytes than the keys can place: the texts are compared
        views.reserve(entries.ends_.size());
        std::size_t begin = 0;
        for (const std::size_t end : entries.ends_) {
            views.emplace_back(bytes + begin, end - begin);
            begin = end;
        }
        entries.ends_ = {};
        std::sort(views.begin(), views.end(), Less);
    }
    if (dropRepeats) views.erase(std::unique(views.begin(), views.end()), views.end());
    entries_ = std::move(views);
    selected_ = -1;
    ++revision_;
    if (observer_) observer_->EndReset();
}

void SortedList::Clear() { Fill(PackedEntries{}, false); }

std::size_t SortedList::Insert(std::string_view text) {
    const auto it = std::upper_bound(
        entries_.begin(), entries_.end(), text,
        [](std::string_view value, std::string_view entry) { return Less(value, entry); });
    const auto row = static_cast<std::size_t>(it - entries_.begin());
    // Less breaks ties byte for byte, so an equal entry can only stand just before.
    if (repeats_ == Repeats::Drop && row > 0 && entries_[row - 1] == text) return row - 1;
    if (observer_) observer_->BeginInsert(row);
    entries_.insert(it, inserted_.emplace_back(text));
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
        [](std::string_view entry, std::string_view value) { return Less(entry, value); });
    if (it == entries_.end() || *it != text) return -1;
    return static_cast<long>(it - entries_.begin());
}

void SortedList::Select(long row) {
    selected_ = (row >= 0 && static_cast<std::size_t>(row) < entries_.size()) ? row : -1;
}

const std::string_view* SortedList::SelectedEntry() const {
    return selected_ >= 0 ? &entries_[static_cast<std::size_t>(selected_)] : nullptr;
}

std::string SortedList::SelectedText() const {
    const std::string_view* entry = SelectedEntry();
    return entry ? std::string(*entry) : std::string();
}

std::vector<std::string> Texts(const SortedList& list) {
    return {list.entries().begin(), list.entries().end()};
}

}  // namespace ftpd
