/*
 * Maps each kind of file to one fixed record of its pattern, extension and message, and completes
 * typed file names that lack an extension.
 */
#include "models/DataFileKind.h"

namespace ftpd {

const DataFileType& TypeOf(DataFileKind kind) {
    // The records are static, so the returned references stay valid for callers to keep.
    static const DataFileType users{DataFileKind::Users, "*.user", "user",
                                    WizardMessage::NoUserFileFound};
    static const DataFileType allow{DataFileKind::Allow, "*.allow", "allow",
                                    WizardMessage::NoAllowFileFound};
    static const DataFileType vfs{DataFileKind::Vfs, "*.vfs", "vfs", std::nullopt};
    static const DataFileType definition{DataFileKind::Definition, "*.ftpd", "ftpd", std::nullopt};
    switch (kind) {
    case DataFileKind::Users: return users;
    case DataFileKind::Allow: return allow;
    case DataFileKind::Vfs: return vfs;
    case DataFileKind::Definition: return definition;
    }
    return users;
}

std::string WithDefaultExtension(std::string path, std::string_view extension) {
    // Only the part after the last slash counts: "/srv/a.b/list" with "user" becomes
    // "/srv/a.b/list.user", while "list.txt" stays as it is.
    const auto slash = path.rfind('/');
    const auto name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // A leading dot ("/x/.user") names a hidden file, not an extension.
    if (name.empty()) return path;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        path += '.';
        path += extension;
    }
    return path;
}

}  // namespace ftpd
