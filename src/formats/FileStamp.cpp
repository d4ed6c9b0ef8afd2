/*
 * Turns one stat call into the values that a later comparison of the same path needs.
 */
#include "FileStamp.h"

#include <sys/stat.h>

namespace ftpd {

FileStamp StampOf(const std::filesystem::path& path) {
    struct stat st {};
    // Every failure, not only a missing file, gives the default stamp, so two failed looks compare
    // equal.
    if (::stat(path.c_str(), &st) != 0) return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    stamp.changedSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    stamp.changedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return stamp;
}

}  // namespace ftpd
