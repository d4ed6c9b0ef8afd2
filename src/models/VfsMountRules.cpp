/*
 * Turns the dialog's values into one mount line, or into the reason they are refused. The checks
 * run in a fixed order and stop at the first that fails, so a refusal adds a single notice; the
 * owner warnings are added only once the line has passed them. The root tests parse a line and
 * compare its virtual path with "/".
 */
#include "models/VfsMountRules.h"

#include <filesystem>
#include <system_error>

#include "formats/FormatLimits.h"
#include "formats/MountLine.h"
#include "models/VfsEditorModel.h"

namespace ftpd {
namespace {

// With an error_code a path that cannot be examined gives false instead of an exception, so it is
// refused like a missing folder.
bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace

std::optional<std::string> MakeMountLine(const VfsFields& fields,
                                         std::optional<std::string_view> user,
                                         std::optional<std::string_view> group,
                                         VfsOutcome& outcome) {
    const auto refuse = [&](ModelNotice notice) {
        outcome.notices.push_back(std::move(notice));
        return std::nullopt;
    };
    if (fields.physicalPath.empty()) return refuse(ModelNotice::Of(VfsMessage::PhysicalPathEmpty));
    if (!IsDirectory(fields.physicalPath))
        return refuse(ModelNotice::Of(VfsMessage::PhysicalPathMissing));
    if (fields.virtualPath.empty()) return refuse(ModelNotice::Of(VfsMessage::VirtualPathEmpty));
    // front() needs a non-empty string, so the empty check has to come first.
    if (fields.virtualPath.front() != '/')
        return refuse(ModelNotice::Of(VfsMessage::VirtualPathNotFull));

    MountLine mount;
    mount.physicalPath = fields.physicalPath;
    mount.virtualPath = fields.virtualPath;
    mount.ownerUser = user ? std::string(*user) : kDefaultOwner;
    mount.ownerGroup = group ? std::string(*group) : kDefaultOwner;
    mount.permissionDigits = FormatPermissionDigits(fields.permissions);
    mount.inherit = fields.inherit;
    // What the file cannot hold is refused before any warning, so a refusal stands alone.
    if (auto problem = CheckMaxBytes(Field::OwnerUser, mount.ownerUser, kMaxNameBytes))
        return refuse(ModelNotice::Of(std::move(*problem)));
    if (auto problem = CheckMaxBytes(Field::OwnerGroup, mount.ownerGroup, kMaxNameBytes))
        return refuse(ModelNotice::Of(std::move(*problem)));
    if (auto problem = CheckMountLine(mount)) return refuse(ModelNotice::Of(std::move(*problem)));

    if (!user) outcome.notices.push_back(ModelNotice::Of(VfsMessage::OwnerEmpty));
    if (!group) outcome.notices.push_back(ModelNotice::Of(VfsMessage::GroupEmpty));
    return FormatMountLine(mount);
}

bool IsRootMountLine(std::string_view line) { return ParseMountLineView(line).virtualPath == "/"; }

// Changing "/" to "/pub" gives true; a line with another virtual path gives false whatever the new
// one is.
bool MovesRoot(std::string_view line, std::string_view newVirtualPath) {
    return IsRootMountLine(line) && newVirtualPath != "/";
}

}  // namespace ftpd
