/*
 * Keeps an ordered set of distinct byte strings with hashed lookup. The bytes lie in blocks,
 * `entries` maps an id to a view of its bytes, `order` holds the ids in list order, and the index
 * leads from a line's hash to its id. Adding looks the line up, stores it and gives it the next
 * id; removing blanks the id's entry and leaves the other ids alone. A removal may also rebuild
 * the list into fresh blocks, so views taken from it earlier must not be used afterwards.
 */
#include "LineList.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include "LineListImpl.h"

namespace ftpd {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr std::size_t kMinSlots = 16;
const char kNoBytes[1] = {0};  // where empty entries point, so that none is null

}  // namespace

// --- LineIndex ---------------------------------------------------------------------

std::uint32_t LineIndex::HashOf(std::string_view line) {
    std::uint64_t h = std::hash<std::string_view>{}(line);
    return static_cast<std::uint32_t>(h >> 32) ^ static_cast<std::uint32_t>(h);
}

// Probes slot by slot from the hash's home to the first empty slot, which exists because
// ReserveFor keeps the load at or below 5/8. A miss returns the slot where Put may place the line,
// except at capacity 0, where there is none.
LineIndex::Probe LineIndex::Find(std::string_view line, std::uint32_t hash,
                                 const std::deque<std::string_view>& entries) const {
    if (capacity_ == 0) return {0, false, 0};
    std::size_t i = hash & mask_;
    for (;;) {
        std::uint64_t value = slots_[i];
        if (value == 0) return {i, false, 0};
        if (static_cast<std::uint32_t>(value >> 32) == hash) {
            auto id = static_cast<std::uint32_t>(value) - 1;
            if (entries[id] == line) return {i, true, id};
        }
        i = (i + 1) & mask_;
    }
}

void LineIndex::Put(std::size_t slot, std::uint32_t hash, std::uint32_t id) {
    // The lower half holds id + 1, so that id 0 with hash 0 still differs from the zero of an
    // empty slot.
    slots_[slot] = (std::uint64_t{hash} << 32) | (std::uint64_t{id} + 1);
    ++count_;
}

void LineIndex::Erase(std::size_t slot) {
    // Backward shift: later members of the probe run move up, so no tombstones are left.
    std::size_t hole = slot;
    std::size_t next = slot;
    for (;;) {
        next = (next + 1) & mask_;
        std::uint64_t value = slots_[next];
        if (value == 0) break;
        std::size_t home = Home(value);
        // An entry may fill the hole only if a search from its home passes the hole before
        // reaching `next`. With hole 5 and next 7, home 4 moves but home 6 stays. The second case
        // is a run that wraps: with 16 slots, hole 15 and next 1, home 14 moves and home 0 stays.
        bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            slots_[hole] = value;
            hole = next;
        }
    }
    slots_[hole] = 0;
    --count_;
}

void LineIndex::ReserveFor(std::size_t count) {
    // Load at most 5/8: short probe runs at 8 bytes a slot.
    if (capacity_ != 0 && count * 8 <= capacity_ * 5) return;
    // Doubling from 16 keeps the capacity a power of two, which the mask needs. Ten entries fit 16
    // slots (80 against 80); an eleventh (88) makes it 32.
    std::size_t capacity = std::max(kMinSlots, capacity_);
    while (count * 8 > capacity * 5) capacity *= 2;
    LargeArray<std::uint64_t> old = MakeLargeArray<std::uint64_t>(capacity);
    std::memset(old.get(), 0, capacity * sizeof(std::uint64_t));
    std::swap(old, slots_);
    std::size_t oldCapacity = std::exchange(capacity_, capacity);
    mask_ = capacity - 1;
    for (std::size_t at = 0; at < oldCapacity; ++at) {
        std::uint64_t value = old[at];
        if (value == 0) continue;
        std::size_t i = Home(value);
        while (slots_[i] != 0) i = (i + 1) & mask_;
        slots_[i] = value;
    }
}

void LineIndex::Clear() {
    slots_.reset();
    capacity_ = 0;
    mask_ = 0;
    count_ = 0;
}

// --- LineList::Impl ----------------------------------------------------------------

char* LineList::Impl::NewBlock(std::size_t bytes) {
    blocks.push_back(MakeLargeArray<char>(bytes));
    blockBytes += bytes;
    return blocks.back().get();
}

std::string_view LineList::Impl::Store(std::string_view bytes) {
    if (bytes.empty()) return {kNoBytes, 0};
    if (bytes.size() > spareBytes) {
        if (bytes.size() >= kCopyBlock / 4) {  // a large entry gets a block of its own
            char* block = NewBlock(bytes.size());
            std::memcpy(block, bytes.data(), bytes.size());
            return {block, bytes.size()};
        }
        // An entry under 16 KiB did not fit, so less than that is left unused at the end of the
        // old block.
        spare = NewBlock(kCopyBlock);
        spareBytes = kCopyBlock;
    }
    char* at = spare;
    std::memcpy(at, bytes.data(), bytes.size());
    spare += bytes.size();
    spareBytes -= bytes.size();
    return {at, bytes.size()};
}

bool LineList::Impl::Contains(std::string_view line) const {
    return index.Find(line, LineIndex::HashOf(line), entries).found;
}

bool LineList::Impl::Add(std::string_view line, Where where, bool copy) {
    return Add(line, LineIndex::HashOf(line), where, copy);
}

bool LineList::Impl::Add(std::string_view line, std::uint32_t hash, Where where, bool copy) {
    // Blanked entries count here too, since each id + 1 must fit in the lower 32 bits of a slot.
    if (entries.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("line list too long");
    // Must come before Find: growing moves the entries, and the probe's slot would no longer be
    // the right one for Put.
    index.ReserveFor(index.size() + 1);
    LineIndex::Probe probe = index.Find(line, hash, entries);
    if (probe.found) return false;
    // Without a copy the list keeps the caller's view, so those bytes must outlive the entry.
    std::string_view stored = copy ? Store(line) : line;
    if (stored.data() == nullptr) stored = {kNoBytes, 0};
    auto id = static_cast<std::uint32_t>(entries.size());
    entries.push_back(stored);
    index.Put(probe.slot, hash, id);
    liveBytes += stored.size();
    // Adding a, b, c by the insertion rule gives a, c, b.
    if (where == Where::End || order.empty())
        order.push_back(id);
    else
        order.insert(order.begin() + 1, id);
    return true;
}

// Both `slot` and `orderIndex` must belong to `id`. Compaction comes last because it renumbers the
// ids and replaces the index, after which none of the three can be relied on.
void LineList::Impl::RemoveId(std::size_t slot, std::uint32_t id, std::size_t orderIndex) {
    index.Erase(slot);
    liveBytes -= entries[id].size();
    entries[id] = std::string_view();
    ++removedIds;
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(orderIndex));
    CompactIfWasteful();
}

// Expects an empty target: liveBytes is set, not added to, and one block of the source's live
// bytes takes all the lines. Ids are numbered anew in list order, which drops the blanked entries.
void LineList::Impl::CopyFrom(const Impl& source) {
    char* block = NewBlock(source.liveBytes);
    index.ReserveFor(source.order.size());
    for (std::uint32_t sourceId : source.order) {
        std::string_view line = source.entries[sourceId];
        std::memcpy(block, line.data(), line.size());
        std::string_view stored(line.empty() ? kNoBytes : block, line.size());
        block += line.size();
        auto id = static_cast<std::uint32_t>(entries.size());
        std::uint32_t hash = LineIndex::HashOf(stored);
        index.Put(index.Find(stored, hash, entries).slot, hash, id);
        entries.push_back(stored);
        order.push_back(id);
    }
    liveBytes = source.liveBytes;
}

void LineList::Impl::CompactIfWasteful() {
    // Removed entries and skipped repeated lines leave bytes behind; keep them below
    // the live bytes (plus a little), so memory follows the list, not its history.
    bool manyRemoved = removedIds > 1024 && removedIds > order.size();
    // With 3 MiB of live bytes the list is rebuilt once its blocks exceed 7 MiB.
    bool bytesWasted = blockBytes > 2 * liveBytes + (std::size_t{1} << 20);
    if (!manyRemoved && !bytesWasted) return;
    Impl compact;
    compact.CopyFrom(*this);
    std::swap(*this, compact);
}

// --- LineList ----------------------------------------------------------------------

LineList::LineList() : impl_(std::make_unique<Impl>()) {}
LineList::~LineList() = default;

LineList::LineList(const LineList& other)
    : impl_(std::make_unique<Impl>()), longLine_(other.longLine_) {
    if (other.impl_) impl_->CopyFrom(*other.impl_);
}

LineList& LineList::operator=(const LineList& other) {
    if (this != &other) {
        // The copy is finished before the old content is let go, so a failed allocation leaves
        // this list as it was.
        auto copy = std::make_unique<Impl>();
        if (other.impl_) copy->CopyFrom(*other.impl_);
        impl_ = std::move(copy);
        longLine_ = other.longLine_;
    }
    return *this;
}

// A moved-from list has no Impl until it is changed again; it reads as empty.
LineList::LineList(LineList&& other) noexcept
    : impl_(std::move(other.impl_)), longLine_(std::exchange(other.longLine_, std::nullopt)) {}
LineList& LineList::operator=(LineList&& other) noexcept {
    impl_ = std::move(other.impl_);
    longLine_ = std::exchange(other.longLine_, std::nullopt);
    return *this;
}

LineList::Impl& LineList::Mutable() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    return *impl_;
}

std::size_t LineList::size() const { return impl_ ? impl_->order.size() : 0; }

std::string_view LineList::operator[](std::size_t index) const {
    return impl_->entries[impl_->order[index]];
}

bool LineList::Contains(std::string_view line) const { return impl_ && impl_->Contains(line); }

bool LineList::Insert(std::string_view line) {
    return Mutable().Add(line, Impl::Where::InsertionRule, true);
}

bool LineList::Append(std::string_view line) { return Mutable().Add(line, Impl::Where::End, true); }

bool LineList::Remove(std::string_view line) {
    if (!impl_) return false;
    LineIndex::Probe probe = impl_->index.Find(line, LineIndex::HashOf(line), impl_->entries);
    if (!probe.found) return false;
    // The index gives the id but not its place in the order, so removing by text takes a linear
    // search.
    auto at = std::find(impl_->order.begin(), impl_->order.end(), probe.id);
    impl_->RemoveId(probe.slot, probe.id, static_cast<std::size_t>(at - impl_->order.begin()));
    return true;
}

void LineList::RemoveAt(std::size_t index) {
    // A moved-from list has size 0 and stops here, before impl_ is used.
    if (index >= size()) throw std::out_of_range("LineList::RemoveAt");
    std::uint32_t id = impl_->order[index];
    std::string_view line = impl_->entries[id];
    LineIndex::Probe probe = impl_->index.Find(line, LineIndex::HashOf(line), impl_->entries);
    impl_->RemoveId(probe.slot, id, index);
}

void LineList::Clear() {
    impl_ = std::make_unique<Impl>();
    longLine_.reset();
}

std::vector<std::string> LineList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::string_view line : *this) lines.emplace_back(line);
    return lines;
}

LineList::const_iterator LineList::begin() const { return {this, 0}; }
LineList::const_iterator LineList::end() const { return {this, size()}; }

}  // namespace ftpd
