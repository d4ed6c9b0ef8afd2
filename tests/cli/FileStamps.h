#pragma once
// What a command left of each file of a folder: inode, modification time and bytes, so a
// test can tell that a run wrote nothing (a rewrite with the same bytes moves the inode).
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "TempFolder.h"

namespace ftpd::test {

struct Stamp {
    ino_t inode = 0;
    timespec modified{};
    std::string bytes;
    bool operator==(const Stamp& other) const {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && bytes == other.bytes;
    }
};

inline Stamp StampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim, ReadBytes(file)};
}

// The regular files directly in `folder`, by name.
inline std::map<std::string, Stamp> Stamps(const std::filesystem::path& folder) {
    std::map<std::string, Stamp> stamps;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) stamps[entry.path().filename()] = StampOf(entry.path());
    return stamps;
}

}  // namespace ftpd::test
