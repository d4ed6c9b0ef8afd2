#include "models/UserManagerFiles.h"

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "formats/AllowList.h"
#include "formats/Descriptor.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"

namespace ftpd {

std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list) {
    list.Clear();
    if (path.empty()) return std::nullopt;
    ReadLineList(path, list);  // a file not written yet holds nothing
    return list.longLine();
}

std::optional<LongLine> ForEachEntryOfFile(const std::string& path,
                                           const std::function<void(std::string_view)>& visit) {
    const Descriptor fd(OpenRegularForReading(path));
    if (fd.get() < 0) return std::nullopt;
    std::optional<LongLine> longLine;
    std::size_t number = 1;
    const auto take = [&](std::string_view line) {
        if (!longLine && line.size() > kMaxLineBytes)
            longLine = LongLine{path, number, line.size()};
        for (std::size_t at = 0; at < line.size(); at += kMaxLineBytes)
            visit(line.substr(at, std::min(kMaxLineBytes, line.size() - at)));
        ++number;
    };
    // One block, reused: the unfinished line at its end moves to its start before the next
    // read. Only a line longer than the block makes it grow.
    std::string block(std::size_t{1} << 20, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == block.size()) block.resize(block.size() * 2);
        const ssize_t n = ::read(fd.get(), block.data() + filled, block.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Operation::Read, path, errno);
        }
        if (n == 0) {
            if (filled > 0) take(std::string_view(block.data(), filled));  // no line end
            return longLine;
        }
        const std::string_view bytes(block.data(), filled + static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t newline = bytes.find('\n', filled); newline != std::string_view::npos;
             newline = bytes.find('\n', start)) {
            std::size_t end = newline;
            if (end > start && bytes[end - 1] == '\r') --end;
            take(bytes.substr(start, end - start));
            start = newline + 1;
        }
        filled = bytes.size() - start;
        if (start > 0 && filled > 0) std::memmove(block.data(), block.data() + start, filled);
    }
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
