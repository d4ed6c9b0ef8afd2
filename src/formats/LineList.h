#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileError.h"
#include "FileIO.h"
#include "GetField.h"  // the fourth routine of a line list

namespace ftpd {

// The longest line a line-list file holds; a longer line is read as pieces of this size.
inline constexpr std::size_t kMaxLineBytes = 511;

// A line longer than kMaxLineBytes: the reader takes it as pieces, so a list holding them
// must never be written back, which would split the line in the file.
struct LongLine {
    std::string file;
    std::size_t lineNumber = 0;  // from 1
    std::size_t bytes = 0;       // without its line end
};

// WriteLineList refused a list read from a file with an over-long line; nothing was
// written. A FileError too, so that a caller without its own message still names the file.
class LongLineError : public FileError {
public:
    LongLineError(const std::filesystem::path& path, LongLine line);
    const LongLine& longLine() const { return line_; }

private:
    LongLine line_;
};

// An ordered list of distinct byte strings, one per line of a file. Entries are compared
// byte for byte. Lookups are hashed, so filling a list is linear in its size.
class LineList;
void ReadLineList(const std::filesystem::path& path, LineList& list);

class LineList {
public:
    LineList();
    ~LineList();
    LineList(const LineList&);
    LineList& operator=(const LineList&);
    LineList(LineList&&) noexcept;
    LineList& operator=(LineList&&) noexcept;

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t index) const;  // in list order
    std::string_view front() const { return (*this)[0]; }

    bool Contains(std::string_view line) const;

    // The insertion rule: at the head of an empty list, otherwise directly after the
    // first entry. Returns false (and changes nothing) when the entry is already present.
    bool Insert(std::string_view line);
    // Adds at the end of the list. Returns false when the entry is already present.
    bool Append(std::string_view line);
    // Removes the entry equal to `line`. Returns whether one was removed.
    bool Remove(std::string_view line);
    // Removes the entry at `index` (list order).
    void RemoveAt(std::size_t index);
    void Clear();

    // The first over-long line of the files read into this list (their pieces are in it).
    // Kept through copies; Clear() forgets it, and so may a caller that has dropped the
    // pieces. WriteLineList refuses a list that carries one.
    const std::optional<LongLine>& longLine() const { return longLine_; }
    void SetLongLine(std::optional<LongLine> line) { longLine_ = std::move(line); }

    // All entries in list order, as copies.
    std::vector<std::string> Lines() const;

    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    friend void ReadLineList(const std::filesystem::path& path, LineList& list);
    struct Impl;
    Impl& Mutable();
    std::unique_ptr<Impl> impl_;
    std::optional<LongLine> longLine_;
};

class LineList::const_iterator {
public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;
    using iterator_category = std::forward_iterator_tag;

    const_iterator() = default;
    const_iterator(const LineList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
        ++index_;
        return *this;
    }
    const_iterator operator++(int) {
        auto old = *this;
        ++index_;
        return old;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

private:
    const LineList* list_ = nullptr;
    std::size_t index_ = 0;
};

// Merges the lines of the file at `path` into `list` by the insertion rule: pieces of at
// most 511 bytes, CR LF or LF ends removed (a lone CR stays), empty and repeated lines
// skipped; every other byte, NUL included, is kept. A missing file leaves the list
// unchanged; anything but a regular file (a folder, a pipe, a device) is refused without
// waiting; any other failure throws FileError. The first over-long line is recorded in
// the list (longLine()) unless it already records one.
void ReadLineList(const std::filesystem::path& path, LineList& list);

// Writes every entry in list order, each ended by CR LF, replacing the file atomically.
// Throws FileError naming `path`; LongLineError, before touching the file, when the list
// holds the pieces of an over-long line.
void WriteLineList(const LineList& list, const std::filesystem::path& path,
                   NewFileMode mode = NewFileMode::Default,
                   FolderRefuses folderRefuses = FolderRefuses::Fail);

// Writes the lines of any range of byte strings as WriteLineList writes a list, for lines
// kept in another shape. The caller makes sure none holds a line end or is over-long.
template <class Range>
void WriteLines(const Range& lines, const std::filesystem::path& path,
                NewFileMode mode = NewFileMode::Default,
                FolderRefuses folderRefuses = FolderRefuses::Fail) {
    AtomicFileWriter writer(path, mode, folderRefuses);
    for (const std::string_view line : lines) {
        writer.Write(line);
        writer.Write("\r\n");
    }
    writer.Commit();
}

// Merges item texts (of a list box, or any sequence of strings) into `list` by the
// insertion rule. Empty texts are not skipped.
template <class Range>
void CollectListBoxLines(const Range& items, LineList& list) {
    for (const auto& item : items) list.Insert(std::string_view(item));
}

// Writes the texts of a list box to `path` as CollectListBoxLines into an empty list and
// then WriteLineList would, without building the list: a big list box is written with no
// second copy of its texts. `items` must hold equal texts side by side (a sorted list
// box does). Throws FileError naming `path`.
void WriteListBoxLines(std::size_t count, const std::function<std::string_view(std::size_t)>& item,
                       const std::filesystem::path& path, NewFileMode mode = NewFileMode::Default);

// The same for any list box's items that can be read by row.
template <class Items>
void WriteListBoxLines(const Items& items, const std::filesystem::path& path,
                       NewFileMode mode = NewFileMode::Default) {
    WriteListBoxLines(
        items.size(), [&items](std::size_t row) { return std::string_view(items[row]); }, path,
        mode);
}

}  // namespace ftpd
