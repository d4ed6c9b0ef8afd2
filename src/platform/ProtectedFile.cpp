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

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

bool OnlyRootCanChange(const struct stat& st) {
    if (st.st_uid != 0) return false;
    if ((st.st_mode & kOthersWrite) == 0) return true;
    // In a sticky folder others may add entries but not replace root's.
    return S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

void CheckFolders(const fs::path& file, const fs::path& named) {
    fs::path folder = fs::absolute(named).lexically_normal().parent_path();
    for (;;) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && !OnlyRootCanChange(st)) {
            throw UnsafeFileError(file, folder);
        }
        if (folder == folder.root_path() || folder.empty()) break;
        folder = folder.parent_path();
    }
}

}  // namespace

UnsafeFileError::UnsafeFileError(const fs::path& file, const fs::path& culprit)
    : std::runtime_error(
          file == culprit
              ? "Refusing \u201C" + file.string() + "\u201D: users other than root can change it"
              : "Refusing \u201C" + file.string() + "\u201D: users other than root can change its folder \u201C" +
                    culprit.string() + "\u201D"),
      file_(file) {}

bool RunningAsRoot() { return ::geteuid() == 0; }

std::string ReadProtectedFile(const fs::path& path, bool onlyRootMayChange) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd) throw FileError(FileError::Operation::Read, path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(FileError::Operation::Read, path, errno);
    if (S_ISDIR(st.st_mode)) throw FileError(FileError::Operation::Read, path, EISDIR);
    if (onlyRootMayChange) {
        if (!OnlyRootCanChange(st)) throw UnsafeFileError(path, path);
        CheckFolders(path, path);
        std::error_code error;
        fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd.get()), error);
        if (!error) CheckFolders(path, real);
    }
    std::string bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Operation::Read, path, errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace ftpd
