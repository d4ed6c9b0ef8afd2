#pragma once

namespace ftpd {

// The editor's messages, numbered as in its string table; the views hold the texts.
enum class VfsMessage {
    PhysicalPathEmpty = 118,
    PhysicalPathMissing = 119,
    VirtualPathEmpty = 120,
    VirtualPathNotFull = 121,
    OwnerEmpty = 122,  // warning: the command goes on with "default"
    GroupEmpty = 123,  // warning: the command goes on with "default"
    VirtualPathExists = 136,
    RootNotDeletable = 137,
    RootNotMovable = 138,
};

}  // namespace ftpd
