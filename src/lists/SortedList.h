#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LargeMemory.h"
#include "lists/EntryViews.h"

namespace ftpd {

// Told before and after every change of a SortedList, so a view model can follow it row
// by row instead of refilling a list of thousands of lines.
class SortedListObserver {
public:
    virtual ~SortedListObserver() = default;
    virtual void BeginInsert(std::size_t row) = 0;
    virtual void EndInsert() = 0;
    virtual void BeginRemove(std::size_t row) = 0;
    virtual void EndRemove() = 0;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
};

// Entries gathered in one block of bytes, as a list is filled from a file: one allocation
// for all of them instead of one per entry, so a list of a hundred thousand mount lines
// costs little more than the file.
class PackedEntries {
public:
    // Room for `bytes` of entries in all and `count` entries, when known beforehand.
    void Reserve(std::size_t bytes, std::size_t count);
    void Add(std::string_view entry);
    std::size_t size() const { return slots_.size(); }
    // Starts again in `block` (of `capacity` bytes), which a reader has filled: entries
    // Added from the block itself stay where they are, so the file is never copied.
    void AdoptBlock(LargeArray<char> block, std::size_t capacity);
    // The entries in the order they were added, valid while this holds them.
    std::vector<std::string_view> Views() const;

private:
    friend class SortedList;
    // Huge-page memory from 2 MiB up: a list read from a big file is filled with tens of
    // page faults instead of thousands.
    LargeArray<char> bytes_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    // Each entry's begin (first) and end (second) in bytes_: the list sorts these slots.
    GrowingArray<EntrySlot> slots_;
};

// The entries of a sorted list box or combo box: byte strings in alphabetical order,
// ASCII letter case ignored, ties broken byte for byte so the order never depends on the
// order of arrival. Filled at once (one sort) and searched by binary search, so a list of
// a hundred thousand names costs n log n to fill and log n to search.
//
// The list owns the bytes of its entries and hands out views of them: a view stays valid
// until the next Assign or Clear (Insert and Remove move no bytes).
PackedEntries PackEntries(const std::vector<std::string>& entries);

// Eight bytes of `entry` from `offset`, ASCII letters folded, zeros past its end, as a
// number: where two entries' numbers differ, they order as SortedList::Less orders them.
std::uint64_t FoldedKeyAt(const char* entry, std::size_t size, std::size_t offset);

// Sorts the slots of entries of `bytes` (of `size` bytes in all), each slot an entry's
// first byte (first) and its end (second), as SortedList::Less orders the entries; the
// slots keep that form. For a sort that holds its entries' bytes itself.
void SortEntrySlots(const char* bytes, std::size_t size, EntrySlot* first, EntrySlot* last);

class SortedList {
public:
    // What becomes of an entry equal byte for byte to one the list holds: a list box of
    // mount lines holds what it is given; a box of names, groups or addresses holds each
    // once.
    enum class Repeats { Keep, Drop };

    explicit SortedList(Repeats repeats) : repeats_(repeats) {}
    // The views point into this object's own storage.
    SortedList(const SortedList&) = delete;
    SortedList& operator=(const SortedList&) = delete;

    static bool Less(std::string_view a, std::string_view b);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::string_view operator[](std::size_t row) const { return entries_[row]; }
    const EntryViews& entries() const { return entries_; }

    // Replaces every entry; nothing is selected afterwards.
    void Assign(const std::vector<std::string>& entries);
    void Assign(PackedEntries entries);
    // Replaces every entry, each distinct entry once.
    void AssignDistinct(const std::vector<std::string>& entries);
    void AssignDistinct(PackedEntries entries);
    void Clear();
    // Adds `text` at its sorted place (after equal entries) and returns its row; when
    // repeats are dropped and `text` is there already, returns that entry's row.
    std::size_t Insert(std::string_view text);
    void RemoveAt(std::size_t row);
    // Removes the first entry equal to `text`; returns whether there was one.
    bool Remove(std::string_view text);

    // Row of the first entry equal to `text` byte for byte, or -1.
    long Find(std::string_view text) const;

    // The selected row, -1 when none. Insert and Remove keep the selection on its entry;
    // removing the selected entry leaves nothing selected.
    long selected() const { return selected_; }
    void Select(long row);
    std::optional<std::string_view> SelectedEntry() const;
    // The selected entry's text, or empty when none is selected.
    std::string SelectedText() const;

    // Grows whenever the entries change, so a view that refills its list does so only then.
    std::uint64_t Revision() const { return revision_; }
    void SetObserver(SortedListObserver* observer) { observer_ = observer; }

private:
    // Sorts `entries` into the list, each distinct entry once when `dropRepeats`.
    void Fill(PackedEntries entries, bool dropRepeats);
    Repeats repeats_;
    EntryViews entries_;
    // The bytes the views point into: the entries of the last fill in one block, and each
    // entry inserted since on its own (a deque never moves what it holds).
    LargeArray<char> filled_;
    std::deque<std::string> inserted_;
    long selected_ = -1;
    std::uint64_t revision_ = 0;
    SortedListObserver* observer_ = nullptr;
};

// The entries as copies, for a caller that keeps them past the next fill.
std::vector<std::string> Texts(const SortedList& list);

}  // namespace ftpd
