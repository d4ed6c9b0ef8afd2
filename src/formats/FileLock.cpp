/*
 * Takes an exclusive flock on the folder that holds a file, so files in one folder share one lock.
 * A process-wide table, guarded by a mutex, maps each locked folder to its descriptor and a count
 * of holders. The constructor joins an existing entry or waits for the flock and adds one; the
 * destructor counts down and the last holder releases it. Where no lock can be taken the object
 * may simply end up not held, but a lock still busy after the wait throws FileError.
 */
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "Descriptor.h"
#include "FileError.h"
#include "WriteTarget.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

// The table owns `fd`; `count` is the number of FileLock objects relying on it.
struct Held {
    int fd = -1;
    int count = 0;
};

using Key = std::pair<std::uint64_t, std::uint64_t>;

std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<Key, Held>& Table() {
    static std::map<Key, Held> table;
    return table;
}

enum class Taken { Yes, Busy, Unsupported };

// Tries the lock again at growing intervals; another process's command is short.
Taken TakeWithin(int fd, std::chrono::milliseconds patience) {
    // The first try comes before the deadline is checked, so a patience of zero still tries once.
    // Pauses run 1, 2, 4, 8, 16, then 20 ms, cut short at the deadline.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Taken::Yes;
        if (errno != EWOULDBLOCK && errno != EINTR) return Taken::Unsupported;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return Taken::Busy;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{20});
    }
}

// "PID, NAME" of the process holding the flock on `folder`, from /proc/locks; empty when
// the system cannot tell (another PID namespace, no /proc).
std::string LockHolder(const struct stat& folder) {
    // Builds the device and inode as /proc/locks prints them: major 8, minor 1, inode 1234 give
    // "08:01:1234". The width lasts for one output only, so it is set again for the minor number.
    std::ostringstream wanted;
    wanted << std::hex;
    wanted.width(2);
    wanted.fill('0');
    wanted << major(folder.st_dev) << ':';
    wanted.width(2);
    wanted << minor(folder.st_dev) << ':' << std::dec << folder.st_ino;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, pid, where;
        fields >> number >> kind;
        if (kind != "FLOCK") continue;  // also skips "->" lines: waiters, not holders
        fields >> advisory >> access >> pid >> where;
        if (where != wanted.str() || pid.empty() || pid == "0" || pid == "-1") continue;
        std::ifstream commFile("/proc/" + pid + "/comm");
        std::string comm;
        std::getline(commFile, comm);
        return comm.empty() ? pid : pid + ", " + comm;
    }
    return {};
}

}  // namespace

FileLock::FileLock(const fs::path& file, std::chrono::milliseconds patience) {
    // Finding the folder checks every link on the way: a refused link stops the command
    // here, before anything is read.
    const WriteTarget target = FindWriteTarget(file);
    if (target.folder.get() < 0) return;
    Descriptor fd(::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return;
    // Device and inode identify the folder, so different paths to it meet in one entry.
    const Key key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};

    {
        // A second open of the folder would have its own flock and conflict with ours, so a nested
        // lock in this process must join the entry instead of waiting.
        std::lock_guard guard(TableMutex());
        auto it = Table().find(key);
        if (it != Table().end()) {
            ++it->second.count;
            held_ = true;
            device_ = key.first;
            inode_ = key.second;
            return;
        }
    }
    switch (TakeWithin(fd.get(), patience)) {
    case Taken::Yes: break;
    case Taken::Busy: {
        // The holder may have finished by now or be invisible; then the message names nobody.
        const std::string holder = LockHolder(st);
        if (holder.empty()) throw FileError(FileError::Operation::Write, file, kFileBusyReason);
        throw FileError(FileError::Operation::Write, file,
                        FileError::Pattern{kFileBusyByReason, holder});
    }
    case Taken::Unsupported: return;  // a file system without flock: unlocked, as before
    }
    std::lock_guard guard(TableMutex());
    // The descriptor moves to the table, since closing it on return would drop the flock.
    Table()[key] = Held{fd.release(), 1};
    held_ = true;
    device_ = key.first;
    inode_ = key.second;
}

// The source is marked not held, so its destructor leaves the count alone.
FileLock::FileLock(FileLock&& other) noexcept
    : held_(std::exchange(other.held_, false)), device_(other.device_), inode_(other.inode_) {}

FileLock::~FileLock() {
    if (!held_) return;
    std::lock_guard guard(TableMutex());
    auto it = Table().find(Key{device_, inode_});
    if (it == Table().end()) return;
    if (--it->second.count > 0) return;
    ::close(it->second.fd);  // closing the only descriptor releases the flock
    Table().erase(it);
}

}  // namespace ftpd
