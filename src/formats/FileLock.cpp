#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "Descriptor.h"
#include "FileError.h"
#include "FileIO.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

FileLock::FileLock(const fs::path& file, std::chrono::milliseconds patience) {
    const fs::path target = ResolveWriteTarget(file);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return;
    const Key key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};

    {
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
    case Taken::Busy: throw FileError(FileError::Operation::Write, file, kFileBusyReason);
    case Taken::Unsupported: return;  // a file system without flock: unlocked, as before
    }
    std::lock_guard guard(TableMutex());
    Table()[key] = Held{fd.release(), 1};
    held_ = true;
    device_ = key.first;
    inode_ = key.second;
}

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
