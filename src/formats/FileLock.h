#pragma once
// The lock every read-change-write of one of our files holds, from the read to the rename.
//
// Form: an exclusive flock(2) on the folder that holds the file, not on the file. Every
// write replaces the file by renaming a new one over it, so a lock on the file's inode
// would guard a file that is gone after the first rename; a lock file beside the data
// file would be a stray file of its own. The folder survives every rename, exists before
// the file does (a users file not yet written is locked like any other) and leaves
// nothing on disk. Readers take no lock and are never held up. The price: writers of two
// different files in one folder wait for each other, for the moment a command takes.
//
// flock belongs to an open file description, so a second open of the same folder in one
// process would wait for the first for ever. A process-wide table therefore counts the
// holders of each folder (by device and inode): one command may hold locks on several
// files, nested or side by side. The lock keeps processes apart, not threads of one
// process. Its descriptor is closed on exec, so a program we start never inherits it.
#include <chrono>
#include <cstdint>
#include <filesystem>

namespace ftpd {

inline constexpr std::chrono::milliseconds kFileLockPatience{5000};

class FileLock {
public:
    // Waits up to `patience` for the folder of `file` (symbolic links followed as a write
    // follows them, WriteTarget.h). Throws FileError naming `file` ("another program is
    // changing it") when the time runs out, or naming a link that may not be followed. A folder that cannot be opened (missing, not readable) is
    // not locked: the write itself then reports what is wrong.
    explicit FileLock(const std::filesystem::path& file,
                      std::chrono::milliseconds patience = kFileLockPatience);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return held_; }

private:
    bool held_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

// The reason a FileError gives when the lock could not be had in time; the second when
// the system tells who holds it ("%1": "1234, ftpdconf").
inline constexpr const char* kFileBusyReason = "another program is changing it";
inline constexpr const char* kFileBusyByReason = "another program (process %1) is changing it";

}  // namespace ftpd
