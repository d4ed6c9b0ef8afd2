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
    ReadLineList(path, list, nullptr);
}

std::optional<OverLongLine> ReadLineListNotingLongLine(const std::filesystem::path& path,
                                                       LineList& list) {
    std::optional<OverLongLine> first;
    ReadLineList(path, list, &first);
    return first;
}

void ReadLineList(const std::filesystem::path& path, LineList& list,
                  std::optional<OverLongLine>* firstLongLine) {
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
    // A line longer than kMaxLineBytes is taken as pieces of that size, each an entry.
    auto take = [&](const char* begin, const char* end) {
        while (begin < end) {
            std::size_t size = std::min<std::size_t>(kMaxLineBytes, static_cast<std::size_t>(end - begin));
            std::string_view line(begin, size);
            std::uint32_t hash = LineIndex::HashOf(line);
            impl.index.Prefetch(hash);
            batch[batched++] = {line, hash};
            if (batched == kBatch) flush();
            begin += size;
        }
    };

    // Line numbers and lengths for the first over-long line, counted in file offsets so
    // that a line running across blocks is measured whole.
    std::size_t blockBase = 0;  // file offset of the block's first byte
    std::size_t lineNumber = 1;
    std::size_t lineStart = 0;  // file offset of the current line
    auto noteLine = [&](std::size_t endOffset) {
        const std::size_t length = endOffset - lineStart;
        if (firstLongLine != nullptr && !*firstLongLine && length > kMaxLineBytes)
            *firstLongLine = OverLongLine{lineNumber, length};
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
                }
            }
            std::size_t left = expected > consumed ? expected - consumed : 0;
            std::size_t size = std::clamp(left + tail + 1, kMinBlock, kReadBlock);
            char* next = impl.NewBlock(size);
            if (tail > 0) std::memcpy(next, block + start, tail);
            blockBase += start;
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
            take(data + start, data + end);
            noteLine(blockBase + end);
            ++lineNumber;
            lineStart = blockBase + newline + 1;
            start = newline + 1;
            at = start;
        }
        if (atEnd) {  // a last line without a line end
            take(data + start, data + filled);
            noteLine(blockBase + filled);
        }
    }
    flush();
    impl.CompactIfWasteful();
}

void WriteLineList(const LineList& list, const std::filesystem::path& path, NewFileMode mode,
                   FolderRefuses folderRefuses) {
    AtomicFileWriter writer(path, mode, folderRefuses);
    for (std::string_view line : list) {
        writer.Write(line);
        writer.Write("\r\n");
    }
    writer.Commit();
}

}  // namespace ftpd
