/*
 * Looks up the folder behind each path, sorts the paths by its device and inode, and only then
 * takes the locks, so the caller's order of paths has no effect on the order of locking.
 */
#include "FileLockSet.h"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "WriteTarget.h"

namespace ftpd {

std::vector<FileLock> LockFiles(const std::vector<std::filesystem::path>& files) {
    struct Entry {
        std::tuple<int, std::uint64_t, std::uint64_t>
            order;  // folders that cannot be looked at last
        std::filesystem::path file;
    };
    std::vector<Entry> entries;
    for (const auto& file : files) {
        if (file.empty()) continue;
        const WriteTarget target = FindWriteTarget(file);
        if (target.folder.get() >= 0) {
            const struct stat& st = target.folderStat;
            entries.push_back({{0, st.st_dev, st.st_ino}, file});
        } else {
            entries.push_back({{1, 0, 0}, file});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<FileLock> locks;
    locks.reserve(entries.size());
    // When a constructor throws, the vector is destroyed and the locks already in it go with it.
    for (const Entry& entry : entries) locks.emplace_back(entry.file);
    return locks;
}

}  // namespace ftpd
