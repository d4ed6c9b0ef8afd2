#include "models/UserRecordChain.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include "lists/ByteScan.h"
#include "formats/EntryScan.h"
#include "models/UserManagerFiles.h"

namespace ftpd {
namespace {

// Places count from 0 both ways in 32 bits, so no more records than that.
constexpr std::size_t kMaxRecords = INT32_MAX / 2;
constexpr std::size_t kBlockBytes = 64 * 1024;  // the first; the eighth and later: 8 MiB

std::uint32_t HashOf(std::string_view name) {
    const std::uint64_t h = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(h >> 32) ^ static_cast<std::uint32_t>(h);
}

}  // namespace

// Open addressing with linear probing, one slot per distinct name: the upper 32 bits hold
// the name's hash, the lower its newest record's id + 1 (0 = free). Older records of the
// same name hang off that one through Record::sameName. Slots are never freed: a name whose
// records are all removed keeps its slot, and its bytes, which the records still hold.
class UserRecordChain::NameIndex {
public:
    // The slot of `name`: its newest record's id, or kNone with the free slot to fill.
    struct Probe {
        std::size_t slot;
        std::uint32_t id;
    };
    // A slot is read and written whole, published after the record it names (acquire and
    // release: plain moves on x86), so that FileRecordsOf may look up on other threads
    // while one thread adds records.
    Probe Find(std::string_view name, std::uint32_t hash, const std::string_view* lines) const {
        std::size_t i = hash & mask_;
        for (;;) {
            const std::uint64_t value =
                std::atomic_ref<std::uint64_t>(slots_[i]).load(std::memory_order_acquire);
            if (value == 0) return {i, kNone};
            if (static_cast<std::uint32_t>(value >> 32) == hash) {
                const auto id = static_cast<std::uint32_t>(value) - 1;
                if (UserNameField(lines[id]) == name) return {i, id};
            }
            i = (i + 1) & mask_;
        }
    }
    void Set(std::size_t slot, std::uint32_t hash, std::uint32_t id, bool isNew) {
        std::atomic_ref<std::uint64_t>(slots_[slot])
            .store((std::uint64_t{hash} << 32) | (std::uint64_t{id} + 1), std::memory_order_release);
        if (isNew) ++count_;
    }
    // Room for `count` names at a load of at most 5/8, without hashing a name again.
    void Reserve(std::size_t count) {
        if (capacity_ != 0 && count * 8 <= capacity_ * 5) return;
        std::size_t capacity = std::max<std::size_t>(16, capacity_);
        while (count * 8 > capacity * 5) capacity *= 2;
        LargeArray<std::uint64_t> old = MakeLargeArray<std::uint64_t>(capacity);
        std::fill_n(old.get(), capacity, 0);
        std::swap(old, slots_);
        const std::size_t oldCapacity = std::exchange(capacity_, capacity);
        mask_ = capacity - 1;
        for (std::size_t at = 0; at < oldCapacity; ++at) {
            const std::uint64_t value = old[at];
            if (value == 0) continue;
            std::size_t i = (value >> 32) & mask_;
            while (slots_[i] != 0) i = (i + 1) & mask_;
            slots_[i] = value;
        }
    }
    std::size_t size() const { return count_; }
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }

private:
    // The look-ups read these while the stores count: two cache lines, not one shared.
    alignas(64) LargeArray<std::uint64_t> slots_;
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
    alignas(64) std::size_t count_ = 0;
};

UserRecordChain::UserRecordChain(LargeBytes fileBytes, const std::string& path,
                                 std::size_t moreRecords)
    : fileBytes_(std::move(fileBytes)), index_(std::make_unique<NameIndex>()) {
    const std::string_view bytes = fileBytes_.view();
    // About one record per line of the first 64 KiB's length, so the tables are sized once.
    std::size_t sampleLines = 0;
    const std::string_view sample = bytes.substr(0, std::size_t{1} << 16);
    ForEachByteAt(sample, '\n', [&sampleLines](std::size_t) { ++sampleLines; });
    const std::size_t likely =
        sample.empty() ? 0 : bytes.size() / sample.size() * sampleLines + sampleLines + 16;
    records_.reserve(likely + moreRecords);
    lines_.reserve(likely + moreRecords);
    index_->Reserve(likely + moreRecords);
    // In file order: the first entry is the head, each later one goes in front of the rest
    // (the insertion rule), so the rest end up from the last entry to the second.
    std::int32_t place = 0;
    // A few entries at a time, each name's slot fetched ahead: a look-up in an index of a
    // million names otherwise waits on memory for each.
    struct Pending {
        std::string_view entry;
        std::string_view name;
        std::uint32_t hash;
    };
    constexpr std::size_t kAhead = 16;
    std::array<Pending, kAhead> pending;
    std::size_t waiting = 0;
    const auto flush = [&] {
        for (std::size_t i = 0; i < waiting; ++i) {
            const Pending& p = pending[i];
            if (AddFromFile(p.entry, p.name, p.hash, place)) --place;
        }
        waiting = 0;
    };
    const auto take = [&](std::string_view entry) {
        const std::string_view name = UserNameField(entry);
        const std::uint32_t hash = HashOf(name);
        index_->Prefetch(hash);
        pending[waiting++] = {entry, name, hash};
        if (waiting == kAhead) flush();
    };
    EntryCutter cutter(path);
    const std::size_t tail = cutter.Lines(bytes, 0, take);
    if (tail < bytes.size()) cutter.Line(bytes.substr(tail), take);
    flush();
    longLine_ = cutter.longLine();
    fromFile_ = static_cast<std::uint32_t>(records_.size());
    // Room for the records to come, whatever the estimate above missed: up to
    // `moreRecords` inserts then move no table (FileRecordsOf may be reading them).
    records_.reserve(records_.size() + moreRecords);
    lines_.reserve(lines_.size() + moreRecords);
    index_->Reserve(index_->size() + moreRecords);
    file_ = {records_.data(), lines_.data(), index_.get(), fromFile_};
}

bool UserRecordChain::AddFromFile(std::string_view entry, std::string_view name,
                                  std::uint32_t hash, std::int32_t place) {
    // A repeated entry has a repeated name: only then are bytes compared.
    for (std::uint32_t id = index_->Find(name, hash, lines_.data()).id; id != kNone;
         id = records_[id].sameName) {
        if (lines_[id] == entry) return false;
    }
    lines_.push_back(entry);
    Add(name, hash, place);
    return true;
}

UserRecordChain::~UserRecordChain() = default;

void UserRecordChain::Add(std::string_view name, std::uint32_t hash, std::int32_t place) {
    if (records_.size() >= kMaxRecords) throw std::length_error("users file too long");
    const auto id = static_cast<std::uint32_t>(records_.size());
    if (lines_.size() != records_.size() + 1)
        throw std::logic_error("UserRecordChain: a record without its line");
    index_->Reserve(index_->size() + 1);
    const NameIndex::Probe probe = index_->Find(name, hash, lines_.data());
    records_.push_back({place, probe.id});
    index_->Set(probe.slot, hash, id, probe.id == kNone);
    ++live_;
    if (head_ == kNone && live_ == 1) {
        head_ = id;
    } else if (place < -offset_) {
        rest_.push_front(id);
        ++offset_;
    } else {
        rest_.push_back(id);
    }
}

std::optional<std::uint32_t> UserRecordChain::FirstOf(std::string_view name) const {
    std::optional<std::uint32_t> first;
    for (std::uint32_t id = index_->Find(name, HashOf(name), lines_.data()).id; id != kNone;
         id = records_[id].sameName) {
        const Record& record = records_[id];
        if (record.place == kRemoved) continue;
        if (id == head_) return id;
        const bool earlier = !first || (reversed_ ? record.place > records_[*first].place
                                                  : record.place < records_[*first].place);
        if (earlier) first = id;
    }
    return first;
}

std::optional<std::string_view> UserRecordChain::Find(std::string_view name) const {
    const auto id = FirstOf(name);
    if (!id) return std::nullopt;
    return Line(*id);
}

std::size_t UserRecordChain::FileRecordsOf(std::string_view name, std::string_view& first) const {
    const FileView& file = file_;
    if (file.fromFile == 0) return 0;  // an import into a new file: no look-up at all
    std::size_t count = 0;
    for (std::uint32_t id = file.index->Find(name, HashOf(name), file.lines).id; id != kNone;
         id = file.records[id].sameName) {
        if (id >= file.fromFile) continue;
        first = file.lines[id];  // the records of a name hang off each other newest first
        ++count;
    }
    return count;
}

void UserRecordChain::Prefetch(std::string_view name) const { index_->Prefetch(HashOf(name)); }

std::optional<std::size_t> UserRecordChain::InsertedAs(std::string_view name) const {
    std::optional<std::size_t> earliest;
    for (std::uint32_t id = index_->Find(name, HashOf(name), lines_.data()).id; id != kNone;
         id = records_[id].sameName) {
        if (records_[id].place != kRemoved && id >= fromFile_) earliest = id - fromFile_;
    }
    return earliest;
}

void UserRecordChain::DropGoneEnds() {
    while (!rest_.empty() && rest_.front() == kNone) {
        rest_.pop_front();
        --offset_;
    }
    while (!rest_.empty() && rest_.back() == kNone) rest_.pop_back();
}

std::uint32_t UserRecordChain::TakeFirstOfRest() {
    DropGoneEnds();
    if (rest_.empty()) return kNone;
    std::uint32_t id;
    if (reversed_) {
        id = rest_.back();
        rest_.pop_back();
    } else {
        id = rest_.front();
        rest_.pop_front();
        --offset_;
    }
    return id;
}

std::optional<std::string_view> UserRecordChain::Remove(std::string_view name) {
    const auto id = FirstOf(name);
    if (!id) return std::nullopt;
    Record& record = records_[*id];
    --live_;
    if (*id == head_) {
        head_ = TakeFirstOfRest();  // the entry after the first moves up into its place
    } else {
        RestAt(record.place) = kNone;
        DropGoneEnds();
    }
    record.place = kRemoved;
    return Line(*id);
}

std::string_view UserRecordChain::Store(std::string_view bytes) {
    if (bytes.size() > spareBytes_) {
        // Each block twice the last, up to a few huge pages: few blocks, few page faults.
        const std::size_t size =
            std::max(kBlockBytes << std::min<std::size_t>(blocks_.size(), 7), bytes.size());
        blocks_.push_back(MakeLargeArray<char>(size));
        spare_ = blocks_.back().get();
        spareBytes_ = size;
    }
    char* at = spare_;
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    spare_ += bytes.size();
    spareBytes_ -= bytes.size();
    return {at, bytes.size()};
}

void UserRecordChain::Insert(std::string_view record) { InsertKept(Store(record)); }

void UserRecordChain::InsertKept(std::string_view record) {
    // Right after the first entry, which is the front of the rest in list order.
    if (records_.size() >= kMaxRecords) throw std::length_error("users file too long");
    const std::int32_t back = static_cast<std::int32_t>(rest_.size()) - offset_;
    lines_.push_back(record);
    const std::string_view name = UserNameField(record);
    Add(name, HashOf(name), reversed_ ? back : -offset_ - 1);
}

UserRecordChain::const_iterator UserRecordChain::begin() const { return {this, 0}; }
UserRecordChain::const_iterator UserRecordChain::end() const { return {this, rest_.size() + 1}; }

std::uint32_t UserRecordChain::const_iterator::Id() const {
    if (step_ == 0) return chain_->head_;
    const std::deque<std::uint32_t>& rest = chain_->rest_;
    return chain_->reversed_ ? rest[rest.size() - step_] : rest[step_ - 1];
}

void UserRecordChain::const_iterator::SkipGone() {
    while (step_ < chain_->rest_.size() + 1 && Id() == kNone) ++step_;
}

}  // namespace ftpd
