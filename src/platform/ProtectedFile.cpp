/*
 * Reads a file whole, within a size bound, and judges whether users other than root could change a
 * file or a folder above it. ReadProtectedFile opens the file first and makes its checks on the
 * open descriptor, so the checks and the read concern the same file. WhyOthersCanChange judges a
 * single file or folder, and FindUntrustedFolder applies it to each folder it can look up on the
 * way to the root. The reader turns a finding into an exception, while FindUntrustedPart hands it
 * to the caller.
 */
#include "platform/ProtectedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "formats/FileError.h"
#include "platform/UniqueFd.h"

namespace ftpd {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "\u201C" + path.string() + "\u201D"; }

// Why users other than root can change what `st` describes, if they can.
std::optional<UntrustedPart> WhyOthersCanChange(const fs::path& path, const struct stat& st) {
    using Why = UntrustedPart::Why;
    // Ownership comes before the sticky exception below: a sticky folder that belongs to another
    // user is still reported, because an owner can change the mode and replace entries.
    if (st.st_uid != 0) {
        return UntrustedPart{path, Why::OtherOwner, st.st_uid,
                             "it is owned by user " + std::to_string(st.st_uid) + ", not by root"};
    }
    // In a sticky folder others may add entries but not replace root's.
    if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) return std::nullopt;
    if ((st.st_mode & S_IWOTH) != 0)
        return UntrustedPart{path, Why::AllWritable, 0, "it is writable by all users"};
    if ((st.st_mode & S_IWGRP) != 0)
        return UntrustedPart{path, Why::GroupWritable, 0, "it is writable by its group"};
    return std::nullopt;
}

// The first folder above `named` (made absolute) that others can change.
std::optional<UntrustedPart> FindUntrustedFolder(const fs::path& named) {
    // For /etc/ftpd/list the loop looks at /etc/ftpd, /etc and /, in this order. The file itself
    // is left to the caller.
    fs::path folder = fs::absolute(named).lexically_normal().parent_path();
    for (;;) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) {
            if (auto part = WhyOthersCanChange(folder, st)) return part;
        }
        // The root is its own parent, so without this test the loop would not end.
        if (folder == folder.root_path() || folder.empty()) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// Why a file that is not a regular file (nor a folder) is refused.
std::string NotAFileReason(mode_t mode) {
    const char* kind = S_ISFIFO(mode)   ? "a FIFO (named pipe)"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : nullptr;
    return kind != nullptr ? "it is " + std::string(kind) + ", not a regular file"
                           : "it is not a regular file";
}

std::string SizeRefusal() {
    // The shift turns bytes into MiB: 4194304 >> 20 is 4.
    return "it holds more than " + std::to_string(kMaxProtectedFileBytes >> 20) +
           " MiB, more than a program list or registry file can";
}

}  // namespace

RefusedFileError::RefusedFileError(const fs::path& file, const std::string& reason)
    : std::runtime_error("Refusing " + Quoted(file) + ": " + reason), file_(file) {}

UnsafeFileError::UnsafeFileError(const fs::path& file, const fs::path& culprit)
    : RefusedFileError(file, file == culprit ? "users other than root can change it"
                                             : "users other than root can change its folder " +
                                                   Quoted(culprit)) {}

// The effective user ID counts, since it is the one that file access goes by.
bool RunningAsRoot() { return ::geteuid() == 0; }

std::string ReadProtectedFile(const fs::path& path, bool onlyRootMayChange) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) throw FileError(FileError::Operation::Read, path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(FileError::Operation::Read, path, errno);
    // Opening a folder for reading succeeds, so it is turned away here with the error number that
    // fits.
    if (S_ISDIR(st.st_mode)) throw FileError(FileError::Operation::Read, path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw RefusedFileError(path, NotAFileReason(st.st_mode));
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxProtectedFileBytes)
        throw RefusedFileError(path, SizeRefusal());
    if (onlyRootMayChange) {
        if (WhyOthersCanChange(path, st)) throw UnsafeFileError(path, path);
        if (auto folder = FindUntrustedFolder(path)) throw UnsafeFileError(path, folder->path);
        // The link in /proc names the file that is really open, with symbolic links resolved. The
        // folders on that path can differ from those on the path as named, so both chains are
        // checked.
        std::error_code error;
        fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd.get()), error);
        if (!error) {
            if (auto folder = FindUntrustedFolder(real)) throw UnsafeFileError(path, folder->path);
        }
    }
    std::string bytes;
    // The size is only a hint for the buffer; the loop below reads until the end of the file.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Operation::Read, path, errno);
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxProtectedFileBytes) {
            throw RefusedFileError(path, SizeRefusal());
        }
        // Reached only after the bound was checked, so `bytes` never grows past
        // kMaxProtectedFileBytes.
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::optional<UntrustedPart> FindUntrustedPart(const fs::path& program) {
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) return std::nullopt;
    if (auto part = WhyOthersCanChange(program, st)) return part;
    // The named path is judged before the resolved one, so a fault in both is reported with the
    // path as the caller wrote it.
    if (auto folder = FindUntrustedFolder(program)) return folder;
    std::error_code error;
    fs::path real = fs::canonical(program, error);
    if (error) return std::nullopt;
    if (auto folder = FindUntrustedFolder(real)) return folder;
    return std::nullopt;
}

}  // namespace ftpd
