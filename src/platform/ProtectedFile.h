#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ftpd {

// A file that users other than root can change, refused by a service host running as root.
class UnsafeFileError : public std::runtime_error {
public:
    UnsafeFileError(const std::filesystem::path& file, const std::filesystem::path& culprit);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Reads the whole file at `path` as bytes. Throws FileError (with the system's error
// number) when it cannot be opened or read. With `onlyRootMayChange`, also throws
// UnsafeFileError unless the file is owned by root and writable by no one else, and every
// folder above it (as named and as resolved) is owned by root and writable by no one else
// (or sticky). The opened file itself is checked, so a file swapped in after the check is
// never read.
std::string ReadProtectedFile(const std::filesystem::path& path, bool onlyRootMayChange);

// Whether the running program has root's rights, so the check above applies.
bool RunningAsRoot();

}  // namespace ftpd
