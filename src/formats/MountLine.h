#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ftpd {

// Read, write and delete permission of one class of users.
struct Permission {
    bool read = false;
    bool write = false;
    bool remove = false;  // "X": delete, rename and overwrite
    bool operator==(const Permission&) const = default;
};

// Owner, same group, other groups.
struct Permissions {
    Permission owner;
    Permission group;
    Permission other;
    bool operator==(const Permissions&) const = default;
};

// One line of the virtual file system file: six fields separated by "|".
struct MountLine {
    std::string physicalPath;
    std::string virtualPath;
    std::string ownerUser = "default";
    std::string ownerGroup = "default";
    std::string permissionDigits = "754";  // kept as read; see ParsePermissionDigits
    bool inherit = true;                   // "r"; anything else reads as no inheritance
    bool operator==(const MountLine&) const = default;
};

inline constexpr const char* kDefaultOwner = "default";

std::string FormatPermissionDigits(const Permissions& permissions);
// Fails (nullopt) when the text is shorter than three characters or one of its first
// three is not a decimal digit; bits 4, 2 and 1 of each digit count, characters after the
// third are ignored.
std::optional<Permissions> ParsePermissionDigits(std::string_view text);

// The fields of a mount line as views of its text, for a reader of many lines that keeps
// none of them; valid while the text is.
struct MountLineView {
    std::string_view physicalPath;
    std::string_view virtualPath;
    std::string_view ownerUser;
    std::string_view ownerGroup;
    std::string_view permissionDigits;
    bool inherit = false;
};

// "%s|%s|%s|%s|%s|%s", inherit written as "r" or "n".
std::string FormatMountLine(const MountLine& line);
// Fields by GetField; a field the line lacks is empty (and inheritance off).
// `fieldCount` receives the number of fields.
MountLine ParseMountLine(std::string_view line, int* fieldCount = nullptr);
// The same fields without copying them.
MountLineView ParseMountLineView(std::string_view line);

// "%s|/|default|default|754|r": the virtual file system page's default.
std::string DefaultRootMountLine(std::string_view rootDirectory);
// "%s|/|%s|%s|755|r": the editor's default, with the first owner user and group.
std::string EditorRootMountLine(std::string_view rootDirectory, std::string_view firstUser,
                                std::string_view firstGroup);

}  // namespace ftpd
