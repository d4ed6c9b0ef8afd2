// Reading and writing line-list files.
#include <sys/stat.h>

#include <array>
#include <cerrno>

#include "formats/Descriptor.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"
#include "formats/LineListImpl.h"
#include "formats/LineListReader.h"

namespace ftpd {
namespace {

// The file is read straight into blocks that the list keeps: its entries view into
// them, so a line costs no allocation of its own.
constexpr std::size_t kReadBlock = 4 << 20;
constexpr std::size_t kMinBlock = 4096;
constexpr std::size_t kBatch = 16;

// Entries wait in small batches: their hash slots are fetched from memory together rather
// than one cache miss after another. (The list's inside, which only the reader sees.)
template <class Impl>
class BatchedAdd {
public:
    explicit BatchedAdd(Impl& impl) : impl_(impl) {}
    void operator()(std::string_view line, std::uint64_t) {
        const std::uint32_t hash = LineIndex::HashOf(line);
        impl_.index.Prefetch(hash);
        batch_[batched_++] = {line, hash};
        if (batched_ == kBatch) Flush();
    }
    void Flush() {
        for (std::size_t i = 0; i < batched_; ++i)
            impl_.Add(batch_[i].line, batch_[i].hash, Impl::Where::InsertionRule, false);
        batched_ = 0;
    }

private:
    struct Pending {
        std::string_view line;
        std::uint32_t hash;
    };
    Impl& impl_;
    std::array<Pending, kBatch> batch_;
    std::size_t batched_ = 0;
};

}  // namespace

void ReadLineList(const std::filesystem::path& path, LineList& list) {
    const Descriptor fd(OpenRegularForReading(path));
    if (fd.get() < 0) return;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(FileError::Operation::Read, path, errno);

    LineList::Impl& impl = list.Mutable();
    const std::uint64_t expected = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    const auto newBlock = [&impl](std::size_t size) { return impl.NewBlock(size); };
    KeptBlocks<decltype(newBlock)> blocks(expected, kMinBlock, kReadBlock, newBlock);
    BatchedAdd<LineList::Impl> add(impl);
    // The first over-long line is recorded, so that no writer puts its pieces back as
    // lines; one recorded before stays.
    const std::string name = path.string();
    EntrySink<decltype(add)> cutter(name, add);
    ReadLines(fd.get(), name, blocks, cutter);
    add.Flush();
    if (!list.longLine_) list.longLine_ = cutter.longLine();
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
