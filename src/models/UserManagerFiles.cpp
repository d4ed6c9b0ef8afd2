#include "models/UserManagerFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unordered_set>

#include "formats/AllowList.h"
#include "formats/ByteScan.h"
#include "formats/Descriptor.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LargeMemory.h"

namespace ftpd {

std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list) {
    list.Clear();
    if (path.empty()) return std::nullopt;
    ReadLineList(path, list);  // a file not written yet holds nothing
    return list.longLine();
}

namespace {

// The line-list reader's rules for the lines of a file: pieces of at most kMaxLineBytes,
// an empty line none, the first over-long line noted.
class EntryCutter {
public:
    explicit EntryCutter(const std::string& path) : path_(path) {}

    template <class Visit>
    void Line(std::string_view line, Visit& visit) {
        if (!longLine_ && line.size() > kMaxLineBytes)
            longLine_ = LongLine{path_, number_, line.size()};
        for (std::size_t at = 0; at < line.size(); at += kMaxLineBytes)
            visit(line.substr(at, std::min(kMaxLineBytes, line.size() - at)));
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

// The number of lines `bytes` likely holds, judged by its first 64 KiB and a little over,
// so that a big file's entries are placed in one array that never has to grow.
std::size_t LikelyLineCount(std::string_view bytes) {
    const std::string_view sample = bytes.substr(0, std::size_t{1} << 16);
    std::size_t ends = 0;
    ForEachByteAt(sample, '\n', [&ends](std::size_t) { ++ends; });
    if (ends == 0) return 1;
    const double perByte = static_cast<double>(ends) / static_cast<double>(sample.size());
    const auto likely =
        static_cast<std::size_t>(perByte * static_cast<double>(bytes.size()) * 1.125);
    return std::min(likely, bytes.size()) + 16;
}

// Room for a file's bytes: its size when known, and at least one byte more so that the
// read that finds the end needs no larger block.
std::size_t BlockFor(int fd, std::size_t limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size < 0) return limit;
    return std::clamp(static_cast<std::size_t>(status.st_size) + 1, std::size_t{4096}, limit);
}

// Reads into `block` from `filled`, doubling the block when it is full; 0 at the end.
std::size_t ReadMore(int fd, const std::string& path, LargeArray<char>& block,
                     std::size_t& capacity, std::size_t filled) {
    if (filled == capacity) {
        LargeArray<char> larger = MakeLargeArray<char>(capacity * 2);
        std::memcpy(larger.get(), block.get(), filled);
        block = std::move(larger);
        capacity *= 2;
    }
    for (;;) {
        const ssize_t n = ::read(fd, block.get() + filled, capacity - filled);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw FileError(FileError::Operation::Read, path, errno);
    }
}

}  // namespace

std::optional<LongLine> ForEachEntryOfFile(const std::string& path,
                                           const std::function<void(std::string_view)>& visit) {
    const Descriptor fd(OpenRegularForReading(path));
    if (fd.get() < 0) return std::nullopt;
    EntryCutter cutter(path);
    // One block, reused: the unfinished line at its end moves to its start before the next
    // read. Only a line longer than the block makes it grow.
    std::size_t capacity = BlockFor(fd.get(), std::size_t{1} << 20);
    LargeArray<char> block = MakeLargeArray<char>(capacity);
    std::size_t filled = 0;
    for (;;) {
        const std::size_t n = ReadMore(fd.get(), path, block, capacity, filled);
        if (n == 0) {
            if (filled > 0) cutter.Line(std::string_view(block.get(), filled), visit);
            return cutter.longLine();
        }
        const std::string_view bytes(block.get(), filled + n);
        const std::size_t start = cutter.Lines(bytes, filled, visit);
        filled = bytes.size() - start;
        if (start > 0 && filled > 0) std::memmove(block.get(), block.get() + start, filled);
    }
}

std::optional<LongLine> ReadPackedEntries(const std::string& path, PackedEntries& entries) {
    entries = {};
    std::optional<LargeBytes> whole = ReadWholeFileLarge(path);
    if (!whole) return std::nullopt;
    // The block the file was read into then holds the entries themselves, where they are,
    // so no second copy of the file is made.
    const std::string_view bytes = whole->view();
    EntryCutter cutter(path);
    entries.AdoptBlock(whole->Release(), bytes.size());
    try {
        entries.Reserve(0, LikelyLineCount(bytes));
    } catch (const std::bad_alloc&) {
        // Only a guess, and perhaps far too high: the entries then grow as they come.
    }
    const auto add = [&entries](std::string_view entry) { entries.Add(entry); };
    const std::size_t start = cutter.Lines(bytes, 0, add);
    if (start < bytes.size()) cutter.Line(bytes.substr(start), add);  // no line end
    return cutter.longLine();
}

UserLookup LookUpUser(const std::string& usersFile, std::string_view name) {
    UserLookup found;
    // The list puts the file's first entry first and every later one right after it, so
    // the first record in list order is the file's first entry when it matches, else the
    // matching entry that first appears last in the file.
    std::optional<std::string> head;
    std::vector<std::string> matches;  // distinct, in order of first appearance
    std::unordered_set<std::string> groups;
    std::string group;
    found.longLine = ForEachEntryOfFile(usersFile, [&](std::string_view entry) {
        if (!head) head = std::string(entry);
        if (!name.empty() && UserNameField(entry) == name &&
            std::find(matches.begin(), matches.end(), entry) == matches.end())
            matches.emplace_back(entry);
        if (GetField(3, entry, group, ':') && !groups.contains(group)) groups.insert(group);
    });
    if (!matches.empty()) found.record = matches.front() == *head ? *head : matches.back();
    found.groups.assign(groups.begin(), groups.end());
    return found;
}

std::vector<std::string> LookUpAddresses(const std::string& allowFile, std::string_view userName,
                                         std::optional<LongLine>& longLine) {
    longLine.reset();
    std::vector<std::string> addresses;
    if (allowFile.empty()) return addresses;
    // The box shows each address once, sorted, so file order and repeats do not matter.
    longLine = ForEachEntryOfFile(allowFile, [&](std::string_view line) {
        const std::size_t at = line.find('@');
        if (at == std::string_view::npos) {
            addresses.emplace_back(line);
        } else if (line.substr(0, at) == userName) {
            const std::string_view rest = line.substr(at + 1);
            addresses.emplace_back(rest.substr(0, rest.find('@')));
        }
    });
    return addresses;
}

std::string_view UserNameField(std::string_view line) { return line.substr(0, line.find(':')); }

std::optional<std::size_t> FindUserLine(const LineList& userLines, std::string_view name) {
    std::size_t index = 0;
    for (std::string_view line : userLines) {
        if (UserNameField(line) == name) return index;
        ++index;
    }
    return std::nullopt;
}

}  // namespace ftpd
