#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The entries of a sorted list box or combo box: byte strings in alphabetical order,
// ASCII letter case ignored, ties broken byte for byte so the order never depends on the
// order of arrival. Filled at once (one sort) and searched by binary search, so a list of
// a hundred thousand names costs n log n to fill and log n to search.
class SortedList {
public:
    // What becomes of an entry equal byte for byte to one the list holds: a list box of
    // mount lines holds what it is given; a box of names, groups or addresses holds each
    // once.
    enum class Repeats { Keep, Drop };

    explicit SortedList(Repeats repeats) : repeats_(repeats) {}

    static bool Less(std::string_view a, std::string_view b);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::string& operator[](std::size_t row) const { return entries_[row]; }
    const std::vector<std::string>& entries() const { return entries_; }

    // Replaces every entry; nothing is selected afterwards.
    void Assign(std::vector<std::string> entries);
    // Replaces every entry, each distinct entry once.
    void AssignDistinct(std::vector<std::string> entries);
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
    const std::string* SelectedEntry() const;
    // The selected entry's text, or empty when none is selected.
    std::string SelectedText() const;

    // Grows whenever the entries change, so a view that refills its list does so only then.
    std::uint64_t Revision() const { return revision_; }
    void SetObserver(SortedListObserver* observer) { observer_ = observer; }

private:
    // Sorts `entries` into the list, each distinct entry once when `dropRepeats`.
    void Fill(std::vector<std::string> entries, bool dropRepeats);
    Repeats repeats_;
    std::vector<std::string> entries_;
    long selected_ = -1;
    std::uint64_t revision_ = 0;
    SortedListObserver* observer_ = nullptr;
};

}  // namespace ftpd
