#pragma once
// Where a write to a named path lands, found the way the kernel follows a path: one name
// at a time from a folder held open, so that nothing on the way can be swapped between
// the look and the write, which then works on the folder it holds.
//
// Run as root, a symbolic link on the way is followed only when root or the owner of the
// folder holding it owns it, and that folder cannot be changed by others (not group- or
// world-writable, or sticky with the link root's own): the kernel's fs.protected_symlinks
// rule with sshd's StrictModes. Otherwise the write is refused before anything is read,
// naming the link, so that a link another user planted in a shared folder never turns a
// write of ours into a write of a file of root's. Other users keep the kernel's own rules:
// they cannot write what is not theirs anyway.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "Descriptor.h"

namespace ftpd {

struct WriteTarget {
    // The folder that holds the file, opened for *at() calls; -1 when the way to it
    // failed (a folder missing or not a folder, no search right), `error` says why.
    Descriptor folder{-1};
    int error = 0;
    struct stat folderStat {};
    std::string name;             // the file's name in `folder`
    std::filesystem::path shown;  // the file's path with every link resolved
};

// Throws FileError naming the link when a link on the way may not be followed.
WriteTarget FindWriteTarget(const std::filesystem::path& named);

// Whether users other than the folder's owner can rename or remove an entry of
// `entryOwner` in it: a group- or world-writable folder, unless it is sticky and the
// entry is the caller's own.
bool OthersCanChange(const struct stat& folder, uid_t entryOwner);

// The refusals, "%1" being the link's owner.
inline constexpr const char* kLinkInOpenFolderReason =
    "it is a link owned by %1 in a folder others can change";
inline constexpr const char* kLinkOfStrangerReason =
    "it is a link owned by %1, who owns neither the folder that holds it nor the system";

}  // namespace ftpd
