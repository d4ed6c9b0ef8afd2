/*
 * Holds unread bytes in one reused block, enlarged only when they fill it.
 */
#include "formats/LineListReader.h"

#include <sys/stat.h>

namespace ftpd {

ReusedBlock::ReusedBlock(int fd, std::size_t limit) {
    struct stat status {};
    // The extra byte leaves room for the read that finds the end: 10,000 bytes get 10,001, if
    // limit allows.
    capacity_ =
        ::fstat(fd, &status) != 0 || status.st_size < 0
            ? limit
            : std::clamp(static_cast<std::size_t>(status.st_size) + 1, std::size_t{4096}, limit);
    block_ = MakeLargeArray<char>(capacity_);
}

void ReusedBlock::MakeRoom(std::size_t& start, std::size_t& filled, std::uint64_t) {
    if (start > 0) {
        // With start 4000 and filled 4096, the last 96 bytes move to the front.
        filled -= start;
        if (filled > 0) std::memmove(block_.get(), block_.get() + start, filled);
        start = 0;
    }
    if (filled < capacity_) return;
    const std::size_t larger = DoubledCount(capacity_);
    LargeArray<char> grown = MakeLargeArray<char>(larger);
    std::memcpy(grown.get(), block_.get(), filled);
    block_ = std::move(grown);
    capacity_ = larger;
}

}  // namespace ftpd
