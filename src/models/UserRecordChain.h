#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/FileIO.h"
#include "lists/LargeMemory.h"
#include "formats/LineList.h"

namespace ftpd {

// The records of a users file, changed record by record as the dialog changes its line
// list (the first record of a name in list order removed, a new one placed by the insertion
// rule: first in an empty list, otherwise right after the first entry), with each name found
// at once. Many changes in a row (an import) then cost each the same, however long the file,
// and no change costs an allocation of its own.
class UserRecordChain {
public:
    // The records of a users file read whole, cut as the line-list readers cut a file (so
    // the list is the one ReadLineList gives: the first entry first, the others from the
    // last to the second, a repeated entry only at its first place). `path` names the file
    // in the over-long line's note. Room for `moreRecords` inserted records is made at once.
    UserRecordChain(LargeBytes fileBytes, const std::string& path, std::size_t moreRecords = 0);
    ~UserRecordChain();
    UserRecordChain(const UserRecordChain&) = delete;
    UserRecordChain& operator=(const UserRecordChain&) = delete;

    // The first record of `name` in list order.
    std::optional<std::string_view> Find(std::string_view name) const;
    // Removes the first record of `name` in list order, if there is one, and gives it.
    std::optional<std::string_view> Remove(std::string_view name);
    void Insert(std::string_view record);
    // The same for bytes the caller keeps, unmoved, as long as the chain: not copied.
    void InsertKept(std::string_view record);
    // How many records of `name` the file had when read, and the first of them in file
    // order. Changes nothing, so several threads may ask at once, also while one thread
    // changes the chain, as long as it inserts at most the `moreRecords` records the
    // chain was made with room for (no table moves then).
    std::size_t FileRecordsOf(std::string_view name, std::string_view& first) const;
    // Starts bringing `name`'s slot of the index into the cache, for a look-up soon after:
    // a look-up of a name not seen for a while waits on memory otherwise.
    void Prefetch(std::string_view name) const;
    // Which Insert (from 0) put in the record of `name` that Find gives, if one did.
    std::optional<std::size_t> InsertedAs(std::string_view name) const;
    // The list as reading the file back gives it once it was written: the first entry stays
    // first and the others come in reverse order (each line goes right after the first).
    void ReadBack() { reversed_ = !reversed_; }

    std::size_t size() const { return live_; }
    // Whether `test` holds for a record the file had when read, removed since or not.
    template <class Test>
    bool AnyFileRecord(Test&& test) const {
        for (std::uint32_t id = 0; id < fromFile_; ++id)
            if (test(lines_[id])) return true;
        return false;
    }
    // The file's first over-long line, whose pieces are records here.
    const std::optional<LongLine>& longLine() const { return longLine_; }

    // The records in list order.
    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::int32_t kRemoved = INT32_MIN;
    // A record's line is the file's line of the same id, or an inserted one.
    struct Record {
        std::int32_t place;      // in rest_, counted from its first entry at the start
        std::uint32_t sameName;  // the next record of the same name, or kNone
    };
    class NameIndex;

    std::optional<std::uint32_t> FirstOf(std::string_view name) const;
    std::string_view Line(std::uint32_t id) const { return lines_[id]; }
    std::string_view Store(std::string_view bytes);
    std::uint32_t& RestAt(std::int32_t place) {
        return rest_[static_cast<std::size_t>(place + offset_)];
    }
    // Takes the first record of the rest, in list order, out of it.
    std::uint32_t TakeFirstOfRest();
    void DropGoneEnds();
    void Add(std::string_view name, std::uint32_t hash, std::int32_t place);
    // The same for an entry of the file; false when the chain holds its bytes already.
    bool AddFromFile(std::string_view entry, std::string_view name, std::uint32_t hash,
                     std::int32_t place);

    LargeBytes fileBytes_;  // the file's records view into them
    std::optional<LongLine> longLine_;
    std::vector<LargeArray<char>> blocks_;  // the inserted records' bytes
    char* spare_ = nullptr;
    std::size_t spareBytes_ = 0;
    std::vector<Record> records_;  // by id: the file's records first, then those inserted
    std::vector<std::string_view> lines_;  // by id
    std::uint32_t fromFile_ = 0;
    std::uint32_t head_ = kNone;
    // The records after the first, as ids (kNone where one was removed), in list order, or
    // reversed while `reversed_`. Its front holds place -offset_.
    std::deque<std::uint32_t> rest_;
    std::int32_t offset_ = 0;
    bool reversed_ = false;
    std::size_t live_ = 0;
    std::unique_ptr<NameIndex> index_;
    // What FileRecordsOf reads, set once the file is read, on a cache line of its own: the
    // tables' own pointers lie beside the ends and counts that every store changes, and
    // threads looking records up beside the stores waited on that line at each look-up.
    struct alignas(64) FileView {
        const Record* records = nullptr;
        const std::string_view* lines = nullptr;
        const NameIndex* index = nullptr;
        std::uint32_t fromFile = 0;
    };
    FileView file_;
};

class UserRecordChain::const_iterator {
public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;
    using iterator_category = std::forward_iterator_tag;

    const_iterator() = default;
    const_iterator(const UserRecordChain* chain, std::size_t step) : chain_(chain), step_(step) {
        SkipGone();
    }
    std::string_view operator*() const { return chain_->Line(Id()); }
    const_iterator& operator++() {
        ++step_;
        SkipGone();
        return *this;
    }
    const_iterator operator++(int) {
        auto old = *this;
        ++*this;
        return old;
    }
    bool operator==(const const_iterator& other) const { return step_ == other.step_; }

private:
    // Step 0 is the first record, step k the k-th entry of the rest in list order.
    std::uint32_t Id() const;
    void SkipGone();
    const UserRecordChain* chain_ = nullptr;
    std::size_t step_ = 0;
};

}  // namespace ftpd
