#include "cli/VfsAccess.h"

#include <algorithm>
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

// The length of the mount point of `line` when it is `path` itself or covers it, whole
// components only, else npos; `field` is room for the virtual path field.
std::size_t CoveringLength(std::string_view line, std::string_view path, std::string& field) {
    constexpr auto none = std::string_view::npos;
    if (!GetField(1, line, field, '|') || field.empty() || field[0] != '/') return none;
    // A trailing "/" makes no other folder.
    std::string_view point = field;
    while (point.size() > 1 && point.back() == '/') point.remove_suffix(1);
    if (point == path || point == "/") return point.size();
    return path.size() > point.size() && path.substr(0, point.size()) == point &&
                   path[point.size()] == '/'
               ? point.size()
               : none;
}

// The answer once the deciding line is known.
void DecideBy(VfsAccessAnswer& answer, std::string line, std::string_view userName,
              std::string_view userGroup) {
    std::string field;
    const std::size_t length = CoveringLength(line, answer.path, field);
    const bool exact = length == answer.path.size();
    answer.line = std::move(line);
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
        return;
    }
    const auto permissions = ParsePermissionDigits(m.permissionDigits);
    if (!permissions) {
        answer.basis = VfsAccessAnswer::Basis::Unreadable;
        return;
    }
    answer.basis = exact ? VfsAccessAnswer::Basis::MountPoint : VfsAccessAnswer::Basis::Inherited;
    switch (answer.userClass) {
    case VfsAccessAnswer::UserClass::Owner: answer.granted = permissions->owner; break;
    case VfsAccessAnswer::UserClass::SameGroup: answer.granted = permissions->group; break;
    case VfsAccessAnswer::UserClass::Other: answer.granted = permissions->other; break;
    }
}

}  // namespace

VfsAccessAnswer DecideAccess(const LineList& vfsLines, std::string_view userName,
                             std::string_view userGroup, std::string_view path) {
    VfsAccessAnswer answer;
    answer.path = NormaliseVirtualPath(path);
    std::size_t best = std::string_view::npos;
    std::string_view deciding;
    std::string field;
    for (std::string_view line : vfsLines) {
        const std::size_t length = CoveringLength(line, answer.path, field);
        // Longest first; on a tie the first line in list order stays.
        if (length != std::string_view::npos && (best == std::string_view::npos || length > best)) {
            best = length;
            deciding = line;
        }
    }
    if (best != std::string_view::npos)
        DecideBy(answer, std::string(deciding), userName, userGroup);
    return answer;
}

AccessDecider::AccessDecider(std::string_view userName, std::string_view userGroup,
                             std::string_view path)
    : userName_(userName), userGroup_(userGroup) {
    answer_.path = NormaliseVirtualPath(path);
}

void AccessDecider::Take(std::string_view line) {
    const std::size_t length = CoveringLength(line, answer_.path, field_);
    if (!head_) {
        head_ = std::string(line);
        headLength_ = length;
        return;
    }
    if (length == std::string_view::npos || line == *head_) return;  // a repeat of the head
    if (best_ == std::string_view::npos || length > best_) {
        best_ = length;
        tied_.assign(1, std::string(line));
    } else if (length == best_ && std::find(tied_.begin(), tied_.end(), line) == tied_.end()) {
        tied_.emplace_back(line);
    }
}

VfsAccessAnswer AccessDecider::Finish() {
    constexpr auto none = std::string_view::npos;
    // The list holds the first line first and every later distinct line before those that
    // came earlier: the head wins a tie, else the tied line that first appeared last.
    if (headLength_ != none && (best_ == none || headLength_ >= best_))
        DecideBy(answer_, *head_, userName_, userGroup_);
    else if (best_ != none)
        DecideBy(answer_, tied_.back(), userName_, userGroup_);
    return std::move(answer_);
}

}  // namespace ftpd::cli
