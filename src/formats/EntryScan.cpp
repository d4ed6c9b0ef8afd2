/*
 * Sizes and fills the read block for ScanFileEntries, which calls BlockFor once and then ReadMore
 * until it returns 0.
 */
#include "formats/EntryScan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "formats/FileError.h"

namespace ftpd::scan_detail {

std::size_t BlockFor(int fd, std::size_t limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size < 0) return limit;
    // With the 1 MiB limit, a 10000-byte file gets 10001 bytes and an empty one 4096; limit must
    // not be below 4096.
    return std::clamp(static_cast<std::size_t>(status.st_size) + 1, std::size_t{4096}, limit);
}

std::size_t ReadMore(int fd, const std::string& path, LargeArray<char>& block,
                     std::size_t& capacity, std::size_t filled) {
    // A full block would make read ask for 0 bytes, and its 0 would look like the end of the file.
    if (filled == capacity) {
        LargeArray<char> larger = MakeLargeArray<char>(capacity * 2);
        std::memcpy(larger.get(), block.get(), filled);
        block = std::move(larger);
        capacity *= 2;
    }
    for (;;) {
        const ssize_t n = ::read(fd, block.get() + filled, capacity - filled);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw FileError(FileError::Operation::Read, path, errno);
    }
}

}  // namespace ftpd::scan_detail
