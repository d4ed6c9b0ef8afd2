#include "cli/VfsAccess.h"

#include <vector>

#include "formats/LineList.h"

namespace ftpd::cli {

std::string NormaliseVirtualPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // above the root stays at the root
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

namespace {

// The mount point's path for matching: a trailing "/" makes no other folder.
std::string MatchForm(std::string_view virtualPath) {
    std::string form(virtualPath);
    while (form.size() > 1 && form.back() == '/') form.pop_back();
    return form;
}

bool Covers(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") return true;
    return path.size() > mountPoint.size() && path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           path[mountPoint.size()] == '/';
}

}  // namespace

VfsAccessAnswer DecideAccess(const LineList& vfsLines, std::string_view userName,
                             std::string_view userGroup, std::string_view path) {
    VfsAccessAnswer answer;
    answer.path = NormaliseVirtualPath(path);

    std::size_t bestLength = 0;
    bool found = false;
    bool exact = false;
    for (std::string_view line : vfsLines) {
        std::string virtualPath;
        if (!GetField(1, line, virtualPath, '|') || virtualPath.empty() || virtualPath[0] != '/')
            continue;
        const std::string point = MatchForm(virtualPath);
        const bool isExact = point == answer.path;
        if (!isExact && !Covers(point, answer.path)) continue;
        // Longest first; on a tie the first line in list order stays.
        if (found && point.size() <= bestLength) continue;
        found = true;
        exact = isExact;
        bestLength = point.size();
        answer.line = std::string(line);
    }
    if (!found) return answer;

    answer.mount = ParseMountLine(answer.line);
    const MountLine& m = answer.mount;
    const bool isOwner = m.ownerUser != kDefaultOwner && m.ownerUser == userName;
    const bool sameGroup =
        !userGroup.empty() && m.ownerGroup != kDefaultOwner && m.ownerGroup == userGroup;
    answer.userClass = isOwner     ? VfsAccessAnswer::UserClass::Owner
                       : sameGroup ? VfsAccessAnswer::UserClass::SameGroup
                                   : VfsAccessAnswer::UserClass::Other;

    if (!exact && !m.inherit) {
        answer.basis = VfsAccessAnswer::Basis::NotInherited;
        return answer;
    }
    const auto permissions = ParsePermissionDigits(m.permissionDigits);
    if (!permissions) {
        answer.basis = VfsAccessAnswer::Basis::Unreadable;
        return answer;
    }
    answer.basis = exact ? VfsAccessAnswer::Basis::MountPoint : VfsAccessAnswer::Basis::Inherited;
    switch (answer.userClass) {
    case VfsAccessAnswer::UserClass::Owner: answer.granted = permissions->owner; break;
    case VfsAccessAnswer::UserClass::SameGroup: answer.granted = permissions->group; break;
    case VfsAccessAnswer::UserClass::Other: answer.granted = permissions->other; break;
    }
    return answer;
}

}  // namespace ftpd::cli
