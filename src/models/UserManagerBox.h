#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd {

// The entries of one of the dialog's sorted boxes (users, groups, addresses): distinct byte
// strings in alphabetical order, ASCII letter case ignored, ties broken byte for byte so
// the order never depends on the order of arrival. Filled at once (sort once) so a box of
// 100,000 names is n log n; lookups are binary searches.
class UserManagerBox {
public:
    static bool Less(std::string_view a, std::string_view b);

    // Replaces every entry; repeats are dropped.
    void Assign(std::vector<std::string> entries);
    void Clear();

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::string& operator[](std::size_t index) const { return entries_[index]; }

    // Index of the entry equal to `text` byte for byte, or -1.
    int Find(std::string_view text) const;
    // Adds `text` at its sorted place unless present; returns its index.
    int Insert(std::string_view text);
    // Removes the entry equal to `text`; returns whether there was one.
    bool Remove(std::string_view text);

    // The selected entry (-1: none). Kept within the entries.
    int selected() const { return selected_; }
    void Select(int index);
    // The selected entry's text, or empty when none is selected.
    std::string SelectedText() const;

    // Grows whenever the entries change, so a view refills its list only then.
    std::uint64_t Revision() const { return revision_; }

private:
    std::vector<std::string> entries_;
    int selected_ = -1;
    std::uint64_t revision_ = 0;
};

}  // namespace ftpd
