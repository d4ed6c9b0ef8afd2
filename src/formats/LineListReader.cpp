#include "formats/LineListReader.h"

#include <sys/stat.h>

namespace ftpd {

ReusedBlock::ReusedBlock(int fd, std::size_t limit) {
    struct stat status {};
    capacity_ = ::fstat(fd, &status) != 0 || status.st_size < 0
                    ? limit
                    : std::clamp(static_cast<std::size_t>(status.st_size) + 1, std::size_t{4096},
                                 limit);
    block_ = MakeLargeArray<char>(capacity_);
}

void ReusedBlock::MakeRoom(std::size_t& start, std::size_t& filled, std::uint64_t) {
    if (start > 0) {
        filled -= start;
        if (filled > 0) std::memmove(block_.get(), block_.get() + start, filled);
        start = 0;
    }
    if (filled < capacity_) return;
    LargeArray<char> larger = MakeLargeArray<char>(capacity_ * 2);
    std::memcpy(larger.get(), block_.get(), filled);
    block_ = std::move(larger);
    capacity_ *= 2;
}

}  // namespace ftpd
