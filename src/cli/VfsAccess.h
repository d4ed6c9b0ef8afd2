#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/MountLine.h"

namespace ftpd {
class LineList;
}

namespace ftpd::cli {

// What a user may do at a virtual path, and why.
struct VfsAccessAnswer {
    enum class UserClass { Owner, SameGroup, Other };
    enum class Basis {
        MountPoint,    // the path is the mount point itself
        Inherited,     // below a mount point whose line passes its permissions on
        NotInherited,  // below a mount point whose line does not: nothing is granted
        Unreadable,    // the deciding line's permission field cannot be read
        NoMountLine,   // no mount line covers the path
    };

    std::string path;  // the path as asked, "." and ".." resolved, repeated "/" removed
    Basis basis = Basis::NoMountLine;
    std::string line;  // the deciding mount line, as it stands in the file
    MountLine mount;
    UserClass userClass = UserClass::Other;
    Permission granted;
};

// `path` must begin with "/". The deciding line is the one whose virtual path (a trailing
// "/" aside) is the path itself or its longest leading part, whole components only; when a
// file repeats a virtual path, the first line in list order decides, as readers take it.
VfsAccessAnswer DecideAccess(const LineList& vfsLines, std::string_view userName,
                             std::string_view userGroup, std::string_view path);

// DecideAccess's answer from the lines of a file handed over one by one in file order
// (repeats and all, as a reader of the file meets them), without keeping them.
class AccessDecider {
public:
    AccessDecider(std::string_view userName, std::string_view userGroup, std::string_view path);
    void Take(std::string_view line);
    VfsAccessAnswer Finish();

private:
    std::string userName_;
    std::string userGroup_;
    VfsAccessAnswer answer_;
    std::string field_;
    std::optional<std::string> head_;  // the file's first line, first in list order
    std::size_t headLength_ = std::string_view::npos;
    std::size_t best_ = std::string_view::npos;  // longest covering mount point after the head
    std::vector<std::string> tied_;  // its distinct lines, in order of first appearance
};

// "/a/./b//../c/" -> "/a/c". The path must begin with "/".
std::string NormaliseVirtualPath(std::string_view path);

}  // namespace ftpd::cli
