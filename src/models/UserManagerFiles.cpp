#include "models/UserManagerFiles.h"

#include <unordered_set>

#include "formats/AllowList.h"
#include "formats/FileIO.h"

namespace ftpd {

std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list) {
    list.Clear();
    if (path.empty()) return std::nullopt;
    ReadLineList(path, list);  // a file not written yet holds nothing
    return list.longLine();
}

UserLookup LookUpUser(const std::string& usersFile, std::string_view name) {
    UserLookup found;
    const std::optional<std::string> bytes = ReadWholeFile(usersFile);
    if (!bytes) return found;
    // The list puts the file's first entry first and every later one right after it, so
    // the first record in list order is the file's first entry when it matches, else the
    // matching entry that first appears last in the file.
    std::optional<std::string_view> head;
    std::vector<std::string_view> matches;  // distinct, in order of first appearance
    std::unordered_set<std::string> groups;
    std::string group;
    found.longLine = ForEachFileEntry(usersFile, *bytes, [&](std::string_view entry) {
        if (!head) head = entry;
        if (!name.empty() && UserNameField(entry) == name &&
            std::find(matches.begin(), matches.end(), entry) == matches.end())
            matches.push_back(entry);
        if (GetField(3, entry, group, ':')) groups.insert(group);
    });
    if (!matches.empty())
        found.record = std::string(matches.front() == *head ? *head : matches.back());
    found.groups.assign(groups.begin(), groups.end());
    return found;
}

std::vector<std::string> LookUpAddresses(const std::string& allowFile, std::string_view userName,
                                         std::optional<LongLine>& longLine) {
    longLine.reset();
    std::vector<std::string> addresses;
    if (allowFile.empty()) return addresses;
    const std::optional<std::string> bytes = ReadWholeFile(allowFile);
    if (!bytes) return addresses;
    // The box shows each address once, sorted, so file order and repeats do not matter.
    longLine = ForEachFileEntry(allowFile, *bytes, [&](std::string_view line) {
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
