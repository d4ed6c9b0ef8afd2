#include "models/UserManagerFiles.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "formats/AllowList.h"
#include "lists/ByteScan.h"
#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/GetField.h"
#include "lists/LargeMemory.h"
#include "formats/LineListReader.h"

namespace ftpd {

std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list) {
    list.Clear();
    if (path.empty()) return std::nullopt;
    ReadLineList(path, list);  // a file not written yet holds nothing
    return list.longLine();
}

namespace {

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

}  // namespace

std::optional<LongLine> ForEachEntryOfFile(const std::string& path,
                                           const std::function<void(std::string_view)>& visit) {
    return ScanFileEntries(path, visit);
}

std::optional<LongLine> ReadPackedEntries(const std::string& path, PackedEntries& entries) {
    entries = {};
    std::optional<LargeBytes> whole = ReadWholeFileLarge(path);
    if (!whole) return std::nullopt;
    // The block the file was read into then holds the entries themselves, where they are,
    // so no second copy of the file is made.
    const std::string_view bytes = whole->view();
    entries.AdoptBlock(whole->Release(), bytes.size());
    try {
        entries.Reserve(0, LikelyLineCount(bytes));
    } catch (const std::bad_alloc&) {
        // Only a guess, and perhaps far too high: the entries then grow as they come.
    }
    return CutEntries(bytes, path, [&entries](std::string_view entry, std::uint64_t) {
        entries.Add(entry);
    });
}

UserLookup LookUpUser(const std::string& usersFile, std::string_view name, LookUpGroups groups) {
    UserLookup found;
    // The list puts the file's first entry first and every later one right after it, so
    // the first record in list order is the file's first entry when it matches, else the
    // matching entry that first appears last in the file.
    std::optional<std::string> head;
    std::vector<std::string> matches;  // distinct, in order of first appearance
    std::unordered_set<std::string> allGroups;
    std::string group;
    const bool everyGroup = groups == LookUpGroups::All;
    found.longLine = ScanFileEntries(usersFile, [&](std::string_view entry) {
        if (!head) [[unlikely]]
            head = std::string(entry);
        if (!name.empty() && IsRecordOf(entry, name) &&
            std::find(matches.begin(), matches.end(), entry) == matches.end())
            matches.emplace_back(entry);
        if (everyGroup && GetField(3, entry, group, ':') && !allGroups.contains(group))
            allGroups.insert(group);
    });
    if (!matches.empty()) found.record = matches.front() == *head ? *head : matches.back();
    if (!everyGroup && found.record) {
        // The group box then holds the record's own group, which is all the dialog selects
        // for it; a record without a group field shows the box's first group, which only
        // the whole file tells.
        if (GetField(3, *found.record, group, ':')) {
            found.groups.push_back(group);
            return found;
        }
        return LookUpUser(usersFile, name, LookUpGroups::All);
    }
    found.groups.assign(allGroups.begin(), allGroups.end());
    return found;
}

std::vector<std::string> LookUpAddresses(const std::string& allowFile, std::string_view userName,
                                         std::optional<LongLine>& longLine) {
    longLine.reset();
    std::vector<std::string> addresses;
    if (allowFile.empty()) return addresses;
    // The box shows each address once, sorted, so file order and repeats do not matter.
    longLine = ScanFileEntries(allowFile, [&](std::string_view line) {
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

std::string_view UserNameField(std::string_view line) {
    std::string_view name;
    GetField(0, line, name, ':');
    return name;
}

std::optional<std::size_t> FindUserLine(const LineList& userLines, std::string_view name) {
    std::size_t index = 0;
    for (std::string_view line : userLines) {
        if (UserNameField(line) == name) return index;
        ++index;
    }
    return std::nullopt;
}

}  // namespace ftpd
