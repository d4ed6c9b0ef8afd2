#include "lists/SortedList.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include <algorithm>
#include <utility>

#include "lists/AsciiCase.h"

namespace ftpd {

namespace {

// How many bytes `a` and `b` have alike from the start, of at most `n`; eight at a time.
std::size_t CommonLength(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const std::uint64_t differ = x ^ y;
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                       : std::countl_zero(differ);
            return i + static_cast<std::size_t>(bit) / 8;
        }
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

bool SortedList::Less(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Mount lines share long prefixes: equal bytes are equal in any case, so they are
    // skipped eight at a time and only differing bytes are folded.
    while (i < common) {
        i += CommonLength(a.data() + i, b.data() + i, common - i);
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
    slots_.reserve(count);
}

void PackedEntries::AdoptBlock(LargeArray<char> block, std::size_t capacity) {
    bytes_ = std::move(block);
    capacity_ = capacity;
    used_ = 0;
    slots_.clear();
}

void PackedEntries::Add(std::string_view entry) {
    // An entry of an adopted block stays where the reader put it: no byte is moved.
    const auto at = reinterpret_cast<std::uintptr_t>(entry.data());
    const auto base = reinterpret_cast<std::uintptr_t>(bytes_.get());
    if (bytes_ && at >= base && at - base <= capacity_ && entry.size() <= capacity_ - (at - base)) {
        const std::size_t begin = at - base;
        used_ = std::max(used_, begin + entry.size());
        slots_.push_back({begin, begin + entry.size()});
        return;
    }
    if (entry.size() > capacity_ - used_)
        Reserve(std::max({capacity_ * 2, used_ + entry.size(), std::size_t{4096}}), 0);
    if (!entry.empty()) std::memcpy(bytes_.get() + used_, entry.data(), entry.size());
    slots_.push_back({used_, used_ + entry.size()});
    used_ += entry.size();
}

std::vector<std::string_view> PackedEntries::Views() const {
    std::vector<std::string_view> views;
    views.reserve(slots_.size());
    for (const EntrySlot& slot : slots_)
        views.emplace_back(bytes_.get() + slot.first, slot.second - slot.first);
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

// Eight bytes of `entry` from `offset`, ASCII letters folded, zeros past its end, read
// as a big-endian number so that numbers order as the bytes do.
std::uint64_t FoldedKeyAt(const char* entry, std::size_t size, std::size_t offset) {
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

namespace {

// The order of Less through keys of eight folded bytes: most comparisons of a big list
// then look at two integers, not at two texts far apart in memory. Entries are sorted by
// the key at a place where all of them agree before it (at first the prefix every entry
// shares, as mount lines share a folder), and each run of equal keys by the next eight
// bytes. Keys that differ order as Less does: a shorter entry pads with zeros, and comes
// first in Less too; a run whose entries all end within the key is ordered by Less.
//
// While sorting, a slot holds the key (first) and the entry's place: its first byte in
// the high half of second, its length in the low half.
std::uint64_t PlaceOf(std::uint64_t begin, std::uint64_t size) { return begin << 32 | size; }
std::size_t BeginOf(const EntrySlot& slot) { return slot.second >> 32; }
std::size_t SizeOf(const EntrySlot& slot) { return slot.second & 0xFFFFFFFFu; }

// The length of the bytes every entry of [first, last) shares, given that they share the
// first `from` (never less than `from`); a scan that stops as soon as two entries differ
// right there.
std::size_t SharedPrefix(const char* bytes, const EntrySlot* first, const EntrySlot* last,
                         std::size_t from = 0) {
    if (first == last) return from;
    const char* const head = bytes + BeginOf(*first);
    std::size_t shared = SizeOf(*first);
    if (shared <= from) return from;
    for (const EntrySlot* k = first; k != last && shared > from; ++k) {
        const std::size_t size = std::min(shared, SizeOf(*k));
        if (size <= from) return from;  // an entry ends here: nothing more is shared
        const char* entry = bytes + BeginOf(*k);
        shared = from + CommonLength(head + from, entry + from, size - from);
    }
    return shared;
}

// Sorts [first, last) by key, a byte of it at a time from the lowest, through `scratch`
// (room for as many slots): a pass per byte in which the keys differ, instead of the
// n log n comparisons of a comparison sort, which for the tens of thousands of entries of
// a big list cost several times more. Keys that are equal keep their order.
void SortByKeyBytes(EntrySlot* first, EntrySlot* last, EntrySlot* scratch) {
    const auto n = static_cast<std::size_t>(last - first);
    std::uint64_t any = 0;
    std::uint64_t all = ~std::uint64_t{0};
    for (const EntrySlot* k = first; k != last; ++k) {
        any |= k->first;
        all &= k->first;
    }
    const std::uint64_t differ = any ^ all;
    EntrySlot* from = first;
    EntrySlot* to = scratch;
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((differ >> shift) & 0xFF) == 0) continue;
        std::size_t at[256] = {};
        for (std::size_t i = 0; i < n; ++i) ++at[(from[i].first >> shift) & 0xFF];
        std::size_t sum = 0;
        for (std::size_t& slot : at) sum += std::exchange(slot, sum);
        for (std::size_t i = 0; i < n; ++i) to[at[(from[i].first >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != first) std::copy(from, from + n, first);
}

class KeyedSort {
public:
    // `count` slots at most are sorted at once.
    KeyedSort(const char* bytes, std::size_t count) : bytes_(bytes) {
        if (count >= kByBytesFrom) scratch_.reserve(count);
    }

    // Sorts [first, last), whose entries agree, letters folded, on their first `offset`
    // bytes.
    void Sort(EntrySlot* first, EntrySlot* last, std::size_t offset) {
        // Bytes that every entry of a run has alike need no key: mount lines of one folder
        // share "|/dept/team/" and more, which would otherwise take a level each.
        offset = SharedPrefix(bytes_, first, last, offset);
        for (EntrySlot* k = first; k != last; ++k)
            k->first = FoldedKeyAt(bytes_ + BeginOf(*k), SizeOf(*k), offset);
        if (last - first >= static_cast<std::ptrdiff_t>(kByBytesFrom)) {
            SortByKeyBytes(first, last, scratch_.data());
        } else {
            std::sort(first, last,
                      [](const EntrySlot& a, const EntrySlot& b) { return a.first < b.first; });
        }
        for (EntrySlot* run = first; run != last;) {
            EntrySlot* end = run + 1;
            while (end != last && end->first == run->first) ++end;
            const bool goesOn = std::any_of(
                run, end, [offset](const EntrySlot& k) { return SizeOf(k) > offset + 8; });
            constexpr std::ptrdiff_t kFewEnough = 16;
            if (end - run > kFewEnough && goesOn) {
                Sort(run, end, offset + 8);
            } else if (end - run > 1) {
                std::sort(run, end, [this](const EntrySlot& a, const EntrySlot& b) {
                    return SortedList::Less(View(a), View(b));
                });
            }
            run = end;
        }
    }

    std::string_view View(const EntrySlot& k) const { return {bytes_ + BeginOf(k), SizeOf(k)}; }

private:
    // From here up a pass per key byte is cheaper than comparisons.
    static constexpr std::size_t kByBytesFrom = 512;
    const char* bytes_;
    GrowingArray<EntrySlot> scratch_;
};

}  // namespace

void SortEntrySlots(const char* bytes, std::size_t size, EntrySlot* first, EntrySlot* last) {
    if (size <= UINT32_MAX) {
        for (EntrySlot* k = first; k != last; ++k)
            *k = {0, PlaceOf(k->first, k->second - k->first)};
        KeyedSort(bytes, static_cast<std::size_t>(last - first)).Sort(first, last, 0);
        for (EntrySlot* k = first; k != last; ++k) *k = {BeginOf(*k), BeginOf(*k) + SizeOf(*k)};
    } else {  // more bytes than a slot can place beside a key: the texts are compared
        std::sort(first, last, [bytes](const EntrySlot& a, const EntrySlot& b) {
            return SortedList::Less({bytes + a.first, a.second - a.first},
                                    {bytes + b.first, b.second - b.first});
        });
    }
}

void SortedList::Fill(PackedEntries entries, bool dropRepeats) {
    if (observer_) observer_->BeginReset();
    inserted_.clear();
    entries_ = {};
    filled_ = std::move(entries.bytes_);
    const char* bytes = filled_.get();
    // The slots hold each entry's begin and end; they are sorted where they are, then
    // become the views.
    GrowingArray<EntrySlot> places = std::move(entries.slots_);
    EntrySlot* const first = places.data();
    EntrySlot* const last = first + places.size();
    SortEntrySlots(bytes, entries.used_, first, last);
    GrowingArray<EntryText> held;
    held.reserve(places.size());
    for (const EntrySlot* k = first; k != last; ++k)
        held.push_back(EntryViews::SlotOf({bytes + k->first, k->second - k->first}));
    places = {};
    if (dropRepeats) {
        EntryText* const begin = held.data();
        const EntryText* kept =
            std::unique(begin, begin + held.size(), [](const EntryText& a, const EntryText& b) {
                return EntryViews::TextOf(a) == EntryViews::TextOf(b);
            });
        held.Truncate(static_cast<std::size_t>(kept - begin));
    }
    entries_ = EntryViews(std::move(held));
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
    entries_.Insert(row, inserted_.emplace_back(text));
    if (selected_ >= 0 && static_cast<std::size_t>(selected_) >= row) ++selected_;
    ++revision_;
    if (observer_) observer_->EndInsert();
    return row;
}

void SortedList::RemoveAt(std::size_t row) {
    if (row >= entries_.size()) return;
    if (observer_) observer_->BeginRemove(row);
    entries_.Erase(row);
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

std::optional<std::string_view> SortedList::SelectedEntry() const {
    if (selected_ < 0) return std::nullopt;
    return entries_[static_cast<std::size_t>(selected_)];
}

std::string SortedList::SelectedText() const {
    const std::optional<std::string_view> entry = SelectedEntry();
    return entry ? std::string(*entry) : std::string();
}

std::vector<std::string> Texts(const SortedList& list) {
    return {list.entries().begin(), list.entries().end()};
}

}  // namespace ftpd
