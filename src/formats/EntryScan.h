#pragma once
// Reading a line-list file entry by entry without building the list: the one place where
// the readers' rules (pieces of at most kMaxLineBytes, CR LF or LF ends removed, empty
// lines none, the first over-long line noted) are applied to a stream of bytes. The visit
// is a template argument, so a look-up over a million entries pays no call per entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "formats/ByteScan.h"
#include "formats/Descriptor.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LargeMemory.h"
#include "formats/LineList.h"

namespace ftpd {

class EntryCutter {
public:
    explicit EntryCutter(const std::string& path) : path_(path) {}

    template <class Visit>
    void Line(std::string_view line, Visit& visit) {
        if (line.size() <= kMaxLineBytes) [[likely]] {
            if (!line.empty()) visit(line);
        } else {
            if (!longLine_) longLine_ = LongLine{path_, number_, line.size()};
            for (std::size_t at = 0; at < line.size(); at += kMaxLineBytes)
                visit(line.substr(at, std::min(kMaxLineBytes, line.size() - at)));
        }
        ++number_;
    }

    // The whole lines of `bytes` (CR LF or LF ends removed); a line end is looked for from
    // `searchFrom`. Returns where the unfinished last line starts.
    template <class Visit>
    std::size_t Lines(std::string_view bytes, std::size_t searchFrom, Visit& visit) {
        std::size_t start = 0;
        ForEachByteAt(bytes.substr(searchFrom), '\n', [&](std::size_t found) {
            const std::size_t newline = searchFrom + found;
            std::size_t end = newline;
            if (end > start && bytes[end - 1] == '\r') --end;
            Line(bytes.substr(start, end - start), visit);
            start = newline + 1;
        });
        return start;
    }

    const std::optional<LongLine>& longLine() const { return longLine_; }

private:
    const std::string& path_;
    std::size_t number_ = 1;
    std::optional<LongLine> longLine_;
};

namespace scan_detail {
// Room for a file's bytes: its size when known, at least one byte more so that the read
// that finds the end needs no larger block, at most `limit`.
std::size_t BlockFor(int fd, std::size_t limit);
// Reads into `block` from `filled`, doubling the block when it is full; 0 at the end.
std::size_t ReadMore(int fd, const std::string& path, LargeArray<char>& block,
                     std::size_t& capacity, std::size_t filled);
}  // namespace scan_detail

// Hands every entry of the file open at `fd`, from its start, in file order with repeats,
// to `visit(entry, offset)` (the entry's first byte in the file); returns the first
// over-long line. `fd` < 0 is a missing file, which has no entries. The file is read in
// blocks of at most `blockLimit` bytes, reused, so a file of any size costs one block of
// memory. Throws FileError naming `path`.
template <class Visit>
std::optional<LongLine> ScanOpenFileEntriesAt(int fd, const std::string& path,
                                              std::size_t blockLimit, Visit&& visit) {
    if (fd < 0) return std::nullopt;
    if (::lseek(fd, 0, SEEK_SET) != 0) throw FileError(FileError::Operation::Read, path, errno);
    EntryCutter cutter(path);
    // The unfinished line at the block's end moves to its start before the next read. Only
    // a line longer than the block makes it grow.
    std::size_t capacity = scan_detail::BlockFor(fd, blockLimit);
    LargeArray<char> block = MakeLargeArray<char>(capacity);
    std::uint64_t base = 0;  // the offset of the block's first byte
    std::size_t filled = 0;
    const auto at = [&](std::string_view entry) {
        visit(entry, base + static_cast<std::uint64_t>(entry.data() - block.get()));
    };
    for (;;) {
        const std::size_t n = scan_detail::ReadMore(fd, path, block, capacity, filled);
        if (n == 0) {
            if (filled > 0) cutter.Line(std::string_view(block.get(), filled), at);
            return cutter.longLine();
        }
        const std::string_view bytes(block.get(), filled + n);
        const std::size_t start = cutter.Lines(bytes, filled, at);
        filled = bytes.size() - start;
        if (start > 0 && filled > 0) std::memmove(block.get(), block.get() + start, filled);
        base += start;
    }
}

// The same without the offsets, in blocks of at most 1 MiB.
template <class Visit>
std::optional<LongLine> ScanOpenFileEntries(int fd, const std::string& path, Visit&& visit) {
    return ScanOpenFileEntriesAt(fd, path, std::size_t{1} << 20,
                                 [&](std::string_view entry, std::uint64_t) { visit(entry); });
}

// The same for the file at `path`, opened here.
template <class Visit>
std::optional<LongLine> ScanFileEntries(const std::string& path, Visit&& visit) {
    const Descriptor fd(OpenRegularForReading(path));
    return ScanOpenFileEntries(fd.get(), path, std::forward<Visit>(visit));
}

// Whether `entry` is a record of the user `name`: its field 0 (up to the first ":", or the
// whole entry) is `name` byte for byte. A name holding ":" has no record.
inline bool IsRecordOf(std::string_view entry, std::string_view name) {
    if (entry.size() < name.size() || std::memcmp(entry.data(), name.data(), name.size()) != 0)
        return false;
    return (entry.size() == name.size() || entry[name.size()] == ':') &&
           name.find(':') == std::string_view::npos;
}

}  // namespace ftpd
