#pragma once
// The one reader of line-list files (users, allow, vfs): every place that reads their
// lines calls it, so that the rules live here once. A line ends at LF; a CR right before
// it belongs to the end, a CR anywhere else (a last line without an end too) to the text.
//
// Two ways to take the lines:
// - as entries (EntrySink): ends removed, empty lines none, a line longer than
//   kMaxLineBytes taken as pieces of that size and the first such line noted, as the
//   lists and every look-up take them;
// - as they stand (RawLineSink): every line, empty ones too, with its end and number, for
//   a rewrite that keeps every other byte, or a check that names lines as an editor does.
// Each entry or line comes with the offset of its first byte in the file.
//
// The file is read block by block into memory chosen by the caller: one block reused
// (ReusedBlock, a file of any size costs one block), or blocks a list keeps because its
// entries view into them (KeptBlocks). Bytes already in memory are cut the same way
// (CutLines). The sink is a template argument, so a scan of a million lines pays no call
// per line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "lists/ByteScan.h"
#include "formats/FileIO.h"
#include "lists/LargeMemory.h"
#include "formats/LineList.h"

namespace ftpd {

// A line as the file holds it.
struct FileLine {
    std::string_view text;  // without its end
    std::string_view end;   // "\r\n", "\n", or empty for a last line without one
    std::size_t number;     // from 1, empty lines counted
    std::uint64_t offset;   // of its first byte in the file
};

namespace line_reader_detail {

// Hands every whole line of `bytes[start..]` to sink.Line, looking for ends from
// `searchFrom`; returns where the unfinished last line starts. `base` is the offset of
// bytes[0] in the file. Always inlined, as the sinks' Line: the scan, the sink and the
// caller's visit then make one loop, which a look-up over a million lines needs (a call a
// line cost it a tenth).
template <class Sink>
[[gnu::always_inline]] inline std::size_t WholeLines(std::string_view bytes, std::size_t start,
                                                     std::size_t searchFrom, std::uint64_t base,
                                                     Sink& sink) {
    ForEachByteAt(bytes.substr(searchFrom), '\n', [&](std::size_t found) {
        const std::size_t newline = searchFrom + found;
        std::size_t end = newline;
        if (end > start && bytes[end - 1] == '\r') --end;
        // Views made directly: substr's checks, never failing here, cost a look-up a tenth.
        const char* const data = bytes.data();
        sink.Line(std::string_view(data + start, end - start),
                  std::string_view(data + end, newline + 1 - end), base + start);
        start = newline + 1;
    });
    return start;
}

}  // namespace line_reader_detail

// One block for the whole read: the unfinished line at its end moves to its start before
// the next read, and only a line longer than the block makes it grow. Sized for the file
// when it is small (and one byte more, so that the read finding the end needs no larger
// block), at most `limit`.
class ReusedBlock {
public:
    ReusedBlock(int fd, std::size_t limit);
    char* data() { return block_.get(); }
    std::size_t capacity() const { return capacity_; }
    // Room after the unfinished line [start, filled); `readSoFar` is unused here.
    void MakeRoom(std::size_t& start, std::size_t& filled, std::uint64_t readSoFar);

private:
    std::size_t capacity_;
    LargeArray<char> block_;
};

// Blocks from `newBlock(size)`, each filled once and kept by whoever handed it out (a
// list whose entries view into them): when one is full, the unfinished line is copied to
// the next. Each is sized for what the file has left, between `least` and `most` bytes.
template <class NewBlock>
class KeptBlocks {
public:
    KeptBlocks(std::uint64_t fileSize, std::size_t least, std::size_t most, NewBlock newBlock)
        : fileSize_(fileSize), least_(least), most_(most), newBlock_(std::move(newBlock)) {}
    char* data() { return block_; }
    std::size_t capacity() const { return capacity_; }
    void MakeRoom(std::size_t& start, std::size_t& filled, std::uint64_t readSoFar) {
        if (block_ != nullptr && filled < capacity_) return;
        const std::size_t tail = filled - start;
        const std::uint64_t left = fileSize_ > readSoFar ? fileSize_ - readSoFar : 0;
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(left + tail + 1, std::uint64_t{most_}));
        const std::size_t size = std::max({wanted, least_, tail + least_});
        char* next = newBlock_(size);
        if (tail > 0) std::memcpy(next, block_ + start, tail);
        block_ = next;
        capacity_ = size;
        start = 0;
        filled = tail;
    }

private:
    std::uint64_t fileSize_;
    std::size_t least_;
    std::size_t most_;
    NewBlock newBlock_;
    char* block_ = nullptr;
    std::size_t capacity_ = 0;
};

// Reads the file open at `fd` from where it stands to its end into `blocks`, handing each
// line to sink.Line(text, end, offset). Before a full block is refilled, the unfinished
// line [start, filled) is offered to sink.Unfinished(bytes, offset), which returns how many
// of its first bytes it took. Throws FileError naming `path`.
// Flattened, the rare paths (long lines) kept out: the scan, the sink and the caller's
// visit then make one small loop, which a look-up over a million lines needs.
template <class Blocks, class Sink>
[[gnu::flatten]] void ReadLines(int fd, const std::string& path, Blocks& blocks, Sink& sink) {
    std::uint64_t base = 0;  // the offset of the block's first byte
    std::size_t start = 0;   // where the unfinished line starts in the block
    std::size_t filled = 0;
    for (;;) {
        if (filled == blocks.capacity() && filled > start)
            start += sink.Unfinished(std::string_view(blocks.data() + start, filled - start),
                                     base + start);
        const std::size_t before = start;
        blocks.MakeRoom(start, filled, base + filled);
        base += before - start;
        const std::size_t n =
            ReadSome(fd, blocks.data() + filled, blocks.capacity() - filled, path);
        const std::string_view bytes(blocks.data(), filled + n);
        if (n == 0) {
            if (filled > start) sink.Line(bytes.substr(start), std::string_view(), base + start);
            return;
        }
        start = line_reader_detail::WholeLines(bytes, start, filled, base, sink);
        filled = bytes.size();
    }
}

// The same over bytes already in memory, the first at offset 0.
template <class Sink>
[[gnu::flatten]] void CutLines(std::string_view bytes, Sink& sink) {
    const std::size_t start = line_reader_detail::WholeLines(bytes, 0, 0, 0, sink);
    if (start < bytes.size()) sink.Line(bytes.substr(start), std::string_view(), start);
}

// Where the cutting of entries stands between two lines.
struct EntryCount {
    std::size_t number = 1;  // of the line being read, from 1
    std::size_t taken = 0;   // bytes of it already taken as pieces
    std::optional<LongLine> longLine;
};

// Takes lines as entries and hands each to visit(entry, offset), or to visit(entry). A
// long line's whole pieces are taken while the line is still being read, so that a block
// never has to grow for it.
template <class Visit>
class EntrySink {
public:
    EntrySink(const std::string& path, Visit& visit, EntryCount from = {})
        : path_(path), visit_(visit), count_(std::move(from)) {}

    [[gnu::always_inline]] void Line(std::string_view text, std::string_view,
                                     std::uint64_t offset) {
        if (count_.taken == 0 && text.size() <= kMaxLineBytes) [[likely]] {
            if (!text.empty()) Take(text, offset);
        } else {
            LongLineEnd(text, offset);
        }
        ++count_.number;
    }
    [[gnu::noinline]] std::size_t Unfinished(std::string_view bytes, std::uint64_t offset) {
        // A byte that is no line end follows each whole piece, so none can lose the CR
        // of a CR LF.
        if (bytes.size() <= kMaxLineBytes) return 0;
        const std::size_t whole = (bytes.size() - 1) / kMaxLineBytes * kMaxLineBytes;
        Pieces(bytes, offset, whole);
        count_.taken += whole;
        return whole;
    }

    const std::optional<LongLine>& longLine() const { return count_.longLine; }
    EntryCount& count() { return count_; }

private:
    // Apart from the loop, which then stays small enough for the visit to be inlined in it.
    [[gnu::noinline]] void LongLineEnd(std::string_view text, std::uint64_t offset) {
        if (!count_.longLine)
            count_.longLine = LongLine{path_, count_.number, count_.taken + text.size()};
        Pieces(text, offset, text.size());
        count_.taken = 0;
    }
    void Pieces(std::string_view bytes, std::uint64_t offset, std::size_t upTo) {
        for (std::size_t at = 0; at < upTo; at += kMaxLineBytes)
            Take(bytes.substr(at, std::min(kMaxLineBytes, upTo - at)), offset + at);
    }
    // A visit that has no use for the offset is not given one.
    [[gnu::always_inline]] void Take(std::string_view entry, std::uint64_t offset) {
        if constexpr (std::is_invocable_v<Visit&, std::string_view, std::uint64_t>)
            visit_(entry, offset);
        else
            visit_(entry);
    }

    const std::string& path_;
    Visit& visit_;
    EntryCount count_;
};

// The same rules for bytes a caller holds and hands over in parts: Lines for the whole
// lines of a part, Line for a last line without an end.
class EntryCutter {
public:
    explicit EntryCutter(const std::string& path) : path_(path) {}

    // The whole lines of `bytes`, their ends looked for from `searchFrom`; returns where
    // the unfinished last line starts.
    template <class Visit>
    std::size_t Lines(std::string_view bytes, std::size_t searchFrom, Visit& visit) {
        EntrySink<Visit> sink(path_, visit, std::move(count_));
        const std::size_t start = line_reader_detail::WholeLines(bytes, 0, searchFrom, 0, sink);
        count_ = std::move(sink.count());
        return start;
    }
    // One whole line, its end removed.
    template <class Visit>
    void Line(std::string_view line, Visit& visit) {
        EntrySink<Visit> sink(path_, visit, std::move(count_));
        sink.Line(line, std::string_view(), 0);
        count_ = std::move(sink.count());
    }

    const std::optional<LongLine>& longLine() const { return count_.longLine; }

private:
    const std::string& path_;
    EntryCount count_;
};

// Takes lines as they stand and hands each to visit(const FileLine&).
template <class Visit>
class RawLineSink {
public:
    explicit RawLineSink(Visit& visit) : visit_(visit) {}
    [[gnu::always_inline]] void Line(std::string_view text, std::string_view end,
                                     std::uint64_t offset) {
        visit_(FileLine{text, end, number_++, offset});
    }
    std::size_t Unfinished(std::string_view, std::uint64_t) { return 0; }

private:
    Visit& visit_;
    std::size_t number_ = 1;
};

// Every entry of the file open at `fd`, from its start, in one reused block of at most
// `blockLimit` bytes, to visit(entry, offset); returns the first over-long line. `fd` < 0
// is a missing file, which has none.
template <class Visit>
std::optional<LongLine> ReadEntriesAt(int fd, const std::string& path, std::size_t blockLimit,
                                      Visit&& visit) {
    if (fd < 0) return std::nullopt;
    RewindForReading(fd, path);
    ReusedBlock block(fd, blockLimit);
    EntrySink<Visit> cutter(path, visit);
    ReadLines(fd, path, block, cutter);
    return cutter.longLine();
}

// Every line of the file open at `fd` as it stands, from its start, to
// visit(const FileLine&), in one reused block of at most `blockLimit` bytes.
template <class Visit>
void ReadRawLinesAt(int fd, const std::string& path, std::size_t blockLimit, Visit&& visit) {
    if (fd < 0) return;
    RewindForReading(fd, path);
    ReusedBlock block(fd, blockLimit);
    RawLineSink<Visit> sink(visit);
    ReadLines(fd, path, block, sink);
}

// The entries of bytes in memory, to visit(entry, offset); returns the first over-long line.
template <class Visit>
std::optional<LongLine> CutEntries(std::string_view bytes, const std::string& path, Visit&& visit) {
    EntrySink<Visit> cutter(path, visit);
    CutLines(bytes, cutter);
    return cutter.longLine();
}

// The lines of bytes in memory as they stand, to visit(const FileLine&).
template <class Visit>
void CutRawLines(std::string_view bytes, Visit&& visit) {
    RawLineSink<Visit> sink(visit);
    CutLines(bytes, sink);
}

}  // namespace ftpd
