#pragma once
#include <cstdint>
#include <filesystem>

namespace ftpd {

// What a file on disk looked like when it was read: an editor that keeps a file's lines
// between commands compares it before writing, to find out whether another program has
// changed the file meanwhile. A replace by rename gives a new inode, an in-place write a
// new modification time; the change time catches a write within one clock tick.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` names now (symbolic links followed); a file that cannot be
// looked at gives a stamp with exists false.
FileStamp StampOf(const std::filesystem::path& path);

}  // namespace ftpd
