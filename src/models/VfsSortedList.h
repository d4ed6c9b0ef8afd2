#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd {

// Told before and after every change of a VfsSortedList, so a view model can follow it
// row by row instead of refilling a list of thousands of lines.
class VfsListObserver {
public:
    virtual ~VfsListObserver() = default;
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
// ten thousand mount lines costs n log n to fill and log n to search.
class VfsSortedList {
public:
    static bool Less(std::string_view a, std::string_view b);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::string& operator[](std::size_t row) const { return entries_[row]; }
    const std::vector<std::string>& entries() const { return entries_; }

    // Replaces every entry. Repeats are kept: a list box holds what it is given.
    void Assign(std::vector<std::string> entries);
    // Replaces every entry, each distinct entry once.
    void AssignDistinct(std::vector<std::string> entries);
    void Clear();
    // Adds `text` at its sorted place (after equal entries); returns its row.
    std::size_t Insert(std::string_view text);
    void RemoveAt(std::size_t row);

    // Row of the first entry equal to `text` byte for byte, or -1.
    long Find(std::string_view text) const;

    // The selected row, -1 when none. Insert and RemoveAt keep the selection on its entry;
    // removing the selected entry leaves nothing selected.
    long selected() const { return selected_; }
    void Select(long row);
    const std::string* SelectedEntry() const;

    void SetObserver(VfsListObserver* observer) { observer_ = observer; }

private:
    std::vector<std::string> entries_;
    long selected_ = -1;
    VfsListObserver* observer_ = nullptr;
};

}  // namespace ftpd
