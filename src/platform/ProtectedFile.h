#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace ftpd {

// The most a program list or registry file may hold: far more than any real list, and a
// bound on what a wrong file (a device, a log) can make the service host read.
inline constexpr std::size_t kMaxProtectedFileBytes = 4u << 20;  // 4 MiB

// A file the service host will not read: "Refusing “<file>”: <reason>".
class RefusedFileError : public std::runtime_error {
public:
    RefusedFileError(const std::filesystem::path& file, const std::string& reason);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// A file that users other than root can change, refused by a service host running as root.
class UnsafeFileError : public RefusedFileError {
public:
    UnsafeFileError(const std::filesystem::path& file, const std::filesystem::path& culprit);
};

// Reads the whole file at `path` as bytes. Throws FileError (with the system's error
// number) when it cannot be opened or read, or is a folder; RefusedFileError when it is
// not a regular file (a FIFO, a device, a socket: checked before anything is read, and
// without waiting for a FIFO's writer) or holds more than kMaxProtectedFileBytes. With
// `onlyRootMayChange`, also throws UnsafeFileError unless the file is owned by root and
// writable by no one else, and every folder above it (as named and as resolved) is owned
// by root and writable by no one else (or sticky). The opened file itself is checked, so a
// file swapped in after the check is never read.
std::string ReadProtectedFile(const std::filesystem::path& path, bool onlyRootMayChange);

// Whether the running program has root's rights, so the check above applies.
bool RunningAsRoot();

// Why a program that root would run could be changed by other users: the file or folder
// at fault and the reason ("it is writable by all users"). Looks at the program's file
// and every folder above it, both as named and with symbolic links resolved. nullopt when
// only root can change any of them (a missing file is no concern here: the start fails).
struct UntrustedPart {
    enum class Why { OtherOwner, GroupWritable, AllWritable };
    std::filesystem::path path;
    Why why = Why::OtherOwner;
    unsigned owner = 0;  // the owner's user ID, for OtherOwner
    std::string reason;  // in English, as the journal has it
};
std::optional<UntrustedPart> FindUntrustedPart(const std::filesystem::path& program);

}  // namespace ftpd
