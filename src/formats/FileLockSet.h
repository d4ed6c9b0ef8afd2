#pragma once
// The locks of one command that changes several files at once.
#include <filesystem>
#include <vector>

#include "FileLock.h"

namespace ftpd {

// Takes the lock of every file, in one order that every process shares (the folders'
// device and inode), so that two commands needing the same folders never each hold one
// and wait for the other. Paths that are empty are skipped. Throws like FileLock.
std::vector<FileLock> LockFiles(const std::vector<std::filesystem::path>& files);

}  // namespace ftpd
