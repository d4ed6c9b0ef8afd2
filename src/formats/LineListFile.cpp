// Reading and writing line-list files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "FileError.h"
#include "FileIO.h"
#include "LineList.h"
#include "LineListImpl.h"

namespace ftpd {
namespace {

// The file is read straight into blocks that the list keeps: its entries view into
// them, so a line costs no allocation of its own.
constexpr std::size_t kReadBlock = 4 << 20;
constexpr std::size_t kMinBlock = 4096;
constexpr std::size_t kBatch = 16;

class ReadDescriptor {
public:
    explicit ReadDescriptor(int fd) : fd_(fd) {}
    ~ReadDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void ReadLineList(const std::filesystem::path& path, LineList& list) {
    ReadDescriptor fd(OpenRegularForReading(path));
    if (fd.get() < 0) return;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(FileError::Operation::Read, path, errno);

    LineList::Impl& impl = list.Mutable();
    std::size_t expected = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    std::size_t consumed = 0;

    // Lines wait in small batches: their hash slots are fetched from memory together
    // rather than one cache miss after another.
    struct Pending {
        std::string_view line;
        std::uint32_t hash;
    };
    std::array<Pending, kBatch> batch;
    std::size_t batched = 0;
    auto flush = [&] {
        for (std::size_t i = 0; i < batched; ++i)
            impl.Add(batch[i].line, batch[i].hash, LineList::Impl::Where::InsertionRule, false);
        batched = 0;
    };
    // A line longer than kMaxLineBytes is taken as pieces of that size, each an entry;
    // the first such line is recorded, so that no writer puts the pieces back as lines.
    std::size_t lineNumber = 1;
    std::size_t takenOfLine = 0;  // bytes of the current line already taken as pieces
    const bool recordLongLine = !list.longLine_.has_value();
    auto take = [&](const char* begin, const char* end) {
        while (begin < end) {
            std::size_t size =
                std::min<std::size_t>(kMaxLineBytes, static_cast<std::size_t>(end - begin));
            std::string_view line(begin, size);
            std::uint32_t hash = LineIndex::HashOf(line);
            impl.index.Prefetch(hash);
            batch[batched++] = {line, hash};
            if (batched == kBatch) flush();
            begin += size;
        }
    };
    // The rest of the current line, up to its end.
    auto takeLineEnd = [&](const char* begin, const char* end) {
        std::size_t bytes = takenOfLine + static_cast<std::size_t>(end - begin);
        if (bytes > kMaxLineBytes && recordLongLine && !list.longLine_)
            list.longLine_ = LongLine{path.string(), lineNumber, bytes};
        take(begin, end);
        takenOfLine = 0;
        ++lineNumber;
    };

    char* block = nullptr;
    std::size_t capacity = 0;
    std::size_t filled = 0;  // bytes of the block holding file data
    std::size_t start = 0;   // first byte of the line being read
    bool atEnd = false;
    while (!atEnd) {
        if (filled == capacity) {
            // A tail of the last block that holds no line end moves to a new block. Whole
            // pieces of it are taken first: a byte follows each and none is a line end,
            // so none can lose a CR of a CR LF. What moves is shorter than one piece.
            std::size_t tail = filled - start;
            if (block != nullptr) {
                while (tail > kMaxLineBytes) {
                    take(block + start, block + start + kMaxLineBytes);
                    start += kMaxLineBytes;
                    tail -= kMaxLineBytes;
                    takenOfLine += kMaxLineBytes;
                }
            }
            std::size_t left = expected > consumed ? expected - consumed : 0;
            std::size_t size = std::clamp(left + tail + 1, kMinBlock, kReadBlock);
            char* next = impl.NewBlock(size);
            if (tail > 0) std::memcpy(next, block + start, tail);
            block = next;
            capacity = size;
            filled = tail;
            start = 0;
        }
        ssize_t n = ::read(fd.get(), block + filled, capacity - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Operation::Read, path, errno);
        }
        atEnd = n == 0;
        std::size_t scanFrom = filled;
        filled += static_cast<std::size_t>(n);
        consumed += static_cast<std::size_t>(n);

        // Each complete line: CR LF or LF removed, a lone CR kept.
        const char* data = block;
        std::size_t at = scanFrom;
        while (at < filled) {
            const void* found = std::memchr(data + at, '\n', filled - at);
            if (found == nullptr) break;
            std::size_t newline = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            std::size_t end = newline;
            if (end > start && data[end - 1] == '\r') --end;
            takeLineEnd(data + start, data + end);
            start = newline + 1;
            at = start;
        }
        if (atEnd && filled > start) takeLineEnd(data + start, data + filled);  // no line end
    }
    flush();
    impl.CompactIfWasteful();
}

LongLineError::LongLineError(const std::filesystem::path& path, LongLine line)
    : FileError(Operation::Write, path,
                "line " + std::to_string(line.lineNumber) + " is " + std::to_string(line.bytes) +
                    " bytes long, more than the " + std::to_string(kMaxLineBytes) +
                    " bytes a line can hold; the file is not rewritten, so that the line is "
                    "not split"),
      line_(std::move(line)) {}

void WriteLineList(const LineList& list, const std::filesystem::path& path, NewFileMode mode,
                   FolderRefuses folderRefuses) {
    if (list.longLine()) throw LongLineError(path, *list.longLine());
    WriteLines(list, path, mode, folderRefuses);
}

void WriteListBoxLines(std::size_t count, const std::function<std::string_view(std::size_t)>& item,
                       const std::filesystem::path& path, NewFileMode mode) {
    AtomicFileWriter writer(path, mode);
    const auto writeLine = [&writer](std::string_view line) {
        writer.Write(line);
        writer.Write("\r\n");
    };
    if (count > 0) {
        // The insertion rule keeps the first text first and puts each later one directly
        // after it, so the rest come out last to second; a repeat keeps its first place.
        const std::string_view first = item(0);
        writeLine(first);
        std::string_view next;  // the text after row i
        for (std::size_t i = count - 1; i >= 1; --i) {
            const std::string_view text = item(i);
            const bool written = text == first || (i + 1 < count && next == text);
            if (!written) writeLine(text);
            next = text;
        }
    }
    writer.Commit();
}

}  // namespace ftpd
