/*
 * Makes temporary files that no folder lists, so the system frees their space once the last
 * descriptor is closed. An unnamed file is tried first, then a named one unlinked at once.
 */
#include "formats/AnonymousFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace ftpd {

std::filesystem::path TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder)
                                                : std::filesystem::path("/tmp");
}

Descriptor MakeAnonymousFile(const std::filesystem::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR));
    // A file system without unnamed files: a new name of its own, removed at once.
    if (fd.get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (folder / "ftpd-sort-XXXXXX").string();
        // Writes the chosen name over the X's in `name`, which unlink then needs.
        fd = Descriptor(::mkostemp(name.data(), O_CLOEXEC));  // 0600, made exclusively
        if (fd.get() >= 0 && ::unlink(name.c_str()) != 0) {
            // Dropping the descriptor can change errno, so the reason unlink failed is kept across
            // it.
            const int error = errno;
            fd = Descriptor(-1);
            errno = error;
        }
    }
    return fd;
}

}  // namespace ftpd
