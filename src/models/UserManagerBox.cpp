/*
 * Keeps distinct strings in a sorted vector, together with one selected index and a change
 * counter. Assign sorts a whole batch at once, while Find and Insert locate a place by binary
 * search with Less. Both orders must therefore agree, or searches would miss entries that are
 * present. Each change of the entries also resets or shifts the selection and raises the revision.
 */
#include "models/UserManagerBox.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace ftpd {
namespace {

unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

// Only identical strings tie, so a binary search lands exactly on an entry that is present. "adm"
// sorts before "Admin": the first three bytes match once folded, then the shorter one wins.
bool UserManagerBox::Less(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // "Adm" and "adm": a fixed order, upper case first
}

void UserManagerBox::Assign(std::vector<std::string> entries) {
    // Fold every entry once into one buffer and sort views of it with memcmp: folding
    // inside each comparison made 100,000 names several times slower.
    std::string folded;
    std::size_t total = 0;
    for (const std::string& entry : entries) total += entry.size();
    folded.reserve(total);
    for (const std::string& entry : entries)
        for (char c : entry)
            folded.push_back(static_cast<char>(Lower(static_cast<unsigned char>(c))));
    struct Keyed {
        std::string_view folded;
        std::uint32_t index;
    };
    // The views are cut only now that the buffer is complete, since growing it could move the
    // bytes they point at. Folding keeps lengths, so the entries' own sizes give the offsets.
    std::vector<Keyed> keyed(entries.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keyed[i] = {std::string_view(folded).substr(at, entries[i].size()),
                    static_cast<std::uint32_t>(i)};
        at += entries[i].size();
    }
    std::sort(keyed.begin(), keyed.end(), [&entries](const Keyed& a, const Keyed& b) {
        // Gives the same order as Less: bytes compare as unsigned, and a prefix comes before the
        // longer text.
        if (const int order = a.folded.compare(b.folded); order != 0) return order < 0;
        return entries[a.index] < entries[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(entries.size());
    for (const Keyed& k : keyed) {
        std::string& entry = entries[k.index];
        // Identical strings are neighbours after the sort, so checking the last one kept is
        // enough: "adm", "Adm", "adm" becomes "Adm", "adm".
        if (sorted.empty() || sorted.back() != entry) sorted.push_back(std::move(entry));
    }
    entries_ = std::move(sorted);
    selected_ = -1;
    ++revision_;
}

void UserManagerBox::Clear() { Assign({}); }

int UserManagerBox::Find(std::string_view text) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [](const std::string& entry, std::string_view value) { return Less(entry, value); });
    // The search stops at the first entry not less than the text, which may be a different one.
    if (it == entries_.end() || *it != text) return -1;
    return static_cast<int>(it - entries_.begin());
}

int UserManagerBox::Insert(std::string_view text) {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [](const std::string& entry, std::string_view value) { return Less(entry, value); });
    // Taken before the insertion, which may invalidate the iterator.
    const auto index = it - entries_.begin();
    if (it != entries_.end() && *it == text) return static_cast<int>(index);
    // The selection is followed by its text: with row 2 selected, an insertion at row 1 makes Find
    // return 3. The separate flag tells a selected empty entry from no selection.
    const std::string selectedText = SelectedText();
    const bool hadSelection = selected_ >= 0;
    entries_.insert(it, std::string(text));
    if (hadSelection) selected_ = Find(selectedText);
    ++revision_;
    return static_cast<int>(index);
}

bool UserManagerBox::Remove(std::string_view text) {
    const int index = Find(text);
    if (index < 0) return false;
    entries_.erase(entries_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        // Later entries move up one row, so removing row 1 turns a selected 3 into 2.
        --selected_;
    }
    ++revision_;
    return true;
}

void UserManagerBox::Select(int index) {
    // Keeping the index in range here lets SelectedText test only for a negative one.
    selected_ = (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) ? index : -1;
}

std::string UserManagerBox::SelectedText() const {
    return selected_ >= 0 ? entries_[static_cast<std::size_t>(selected_)] : std::string();
}

}  // namespace ftpd
