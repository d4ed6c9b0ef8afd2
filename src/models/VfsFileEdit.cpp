#include "models/VfsFileEdit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include <unistd.h>

#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/GetField.h"
#include "lists/SortedList.h"

namespace ftpd {
namespace {

constexpr std::size_t kRunBuffer = std::size_t{16} << 10;

std::string_view VirtualPathOf(std::string_view line) {
    std::string_view field;  // a line without the field has an empty one
    GetField(1, line, field, '|');
    return field;
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TempFile = std::unique_ptr<std::FILE, CloseFile>;

[[noreturn]] void ThrowTemp(const std::string& path, int error) {
    throw FileError(FileError::Operation::Write, path, error,
                    "a temporary file to sort its lines in failed");
}

// One sorted run, read back line by line; each line ends with '\n', which no entry holds.
class RunReader {
public:
    RunReader(TempFile file, const std::string& path) : file_(std::move(file)), path_(path) {
        std::rewind(file_.get());
        buffer_.reset(new char[kRunBuffer]);
        std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kRunBuffer);
    }
    RunReader(RunReader&&) = default;
    ~RunReader() { std::free(line_); }
    // Reads the next line into current(); false at the run's end.
    bool Next() {
        const ssize_t n = ::getline(&line_, &capacity_, file_.get());
        if (n < 0) {
            if (std::ferror(file_.get())) ThrowTemp(path_, errno);
            return false;
        }
        size_ = static_cast<std::size_t>(n) - 1;
        return true;
    }
    std::string_view current() const { return {line_, size_}; }

private:
    TempFile file_;
    std::string path_;
    std::unique_ptr<char[]> buffer_;
    char* line_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace

VfsFileEdit::VfsFileEdit(std::string vfsFile, std::size_t runBytes)
    : path_(std::move(vfsFile)), runBytes_(runBytes) {}

bool VfsFileEdit::Survey(std::string_view virtualPath,
                         std::optional<std::string_view> otherVirtualPath) {
    virtualPath_ = virtualPath;
    if (otherVirtualPath) otherVirtualPath_ = std::string(*otherVirtualPath);
    otherIsSame_ = otherVirtualPath_ && *otherVirtualPath_ == virtualPath_;
    std::string previous;
    try {
        fd_ = Descriptor(OpenRegularForReading(path_));
        const std::optional<LongLine> longLine =
            ScanOpenFileEntries(fd_.get(), path_, [&](std::string_view e) {
                // From the second line on, each is before the one above it in the sorted list;
                // a repeat is not, so a file with repeats is sorted like one written by hand.
                if (entries_ >= 2 && !SortedList::Less(e, previous)) ordered_ = false;
                if (entries_ == 0) first_ = e;
                previous = e;
                ++entries_;
                if (!least_ || SortedList::Less(e, *least_)) {
                    if (least_ && *least_ != e) secondLeast_ = std::move(least_);
                    least_ = std::string(e);
                } else if (e != *least_ && (!secondLeast_ || SortedList::Less(e, *secondLeast_))) {
                    secondLeast_ = std::string(e);
                }
                const std::string_view path = VirtualPathOf(e);
                if (path == virtualPath_ && (!selected_ || SortedList::Less(e, *selected_)))
                    selected_ = std::string(e);
                if (otherVirtualPath_ && path == *otherVirtualPath_) ++otherCount_;
            });
        if (longLine) return false;
    } catch (const FileError&) {
        return false;
    }
    last_ = std::move(previous);
    // The first line is the least of them all.
    if (entries_ >= 2 && !SortedList::Less(first_, last_)) ordered_ = false;
    return true;
}

void VfsFileEdit::Write(const std::optional<std::string>& removed,
                        const std::optional<std::string>& added) {
    // The changed list's first line: the least line, or the new one when it sorts before
    // it; with the least gone, the next least may be it.
    std::optional<std::string_view> head;
    const auto consider = [&head](std::string_view line) {
        if (!head || SortedList::Less(line, *head)) head = line;
    };
    const bool leastRemoved = least_ && removed && *removed == *least_;
    if (least_ && !leastRemoved) consider(*least_);
    if (leastRemoved && secondLeast_) consider(*secondLeast_);
    if (added) consider(*added);

    AtomicFileWriter writer(path_, NewFileMode::Default);
    const auto put = [&writer](std::string_view line) {
        writer.Write(line);
        writer.Write("\r\n");
    };
    if (head) put(*head);
    // The rest from the greatest down, the new line put in before the first one below it.
    std::optional<std::string_view> pending;
    if (added) pending = *added;
    const auto next = [&](std::string_view line) {
        if (removed && line == *removed) return;
        if (pending && SortedList::Less(line, *pending)) {
            if (*pending != *head) put(*pending);
            pending.reset();
        }
        if (line != *head) put(line);
    };
    if (ordered_) {
        // The file's lines from its second are the greatest down; its first is the least.
        std::size_t seen = 0;
        ScanOpenFileEntries(fd_.get(), path_, [&](std::string_view e) {
            if (seen++ > 0) next(e);
        });
        if (seen != entries_) {
            throw FileError(FileError::Operation::Read, path_,
                            "it changed while it was read, though its lock was held");
        }
        if (entries_ > 0) next(first_);
    } else {
        WriteSorted(next);
    }
    if (pending && *pending != *head) put(*pending);
    writer.Commit();
}

void VfsFileEdit::WriteSorted(const std::function<void(std::string_view)>& next) {
    // Runs of a block of lines each (the memory of the sort, whatever the file's size),
    // sorted as the editor's list sorts, in temporary files from the greatest down.
    std::vector<RunReader> runs;
    PackedEntries lines;
    std::size_t bytes = 0;
    const auto flush = [&] {
        if (lines.size() == 0) return;
        SortedList run(SortedList::Repeats::Keep);
        run.AssignDistinct(std::move(lines));
        TempFile file(std::tmpfile());
        if (!file) ThrowTemp(path_, errno);
        for (std::size_t row = run.size(); row-- > 0;) {
            const std::string_view line = run[row];
            if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size() ||
                std::fputc('\n', file.get()) == EOF)
                ThrowTemp(path_, errno);
        }
        if (std::fflush(file.get()) != 0) ThrowTemp(path_, errno);
        runs.emplace_back(std::move(file), path_);
        lines = PackedEntries();
        bytes = 0;
    };
    std::size_t seen = 0;
    ScanOpenFileEntries(fd_.get(), path_, [&](std::string_view e) {
        ++seen;
        if (bytes + e.size() > runBytes_) flush();
        if (bytes == 0) lines.Reserve(runBytes_ + kMaxLineBytes, 0);
        lines.Add(e);
        bytes += e.size();
    });
    if (seen != entries_) {
        throw FileError(FileError::Operation::Read, path_,
                        "it changed while it was read, though its lock was held");
    }
    flush();

    // Merged from the greatest down, each line once.
    const auto lower = [&runs](std::size_t a, std::size_t b) {
        return SortedList::Less(runs[a].current(), runs[b].current());
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(lower)> heads(lower);
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].Next()) heads.push(i);
    std::string previous;
    bool any = false;
    while (!heads.empty()) {
        const std::size_t i = heads.top();
        heads.pop();
        const std::string_view line = runs[i].current();
        if (!any || line != previous) {
            any = true;
            previous.assign(line);
            next(previous);
        }
        if (runs[i].Next()) heads.push(i);
    }
}

}  // namespace ftpd
