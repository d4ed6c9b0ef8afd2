#include "lists/LargeMemory.h"

#include <sys/mman.h>

#include <limits>
#include <new>

namespace ftpd {

void* AllocateLarge(std::size_t bytes, std::size_t hugeFrom) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    void* memory = nullptr;
    // Rounding up to whole huge pages must not wrap a size near the top of size_t.
    if (bytes > std::numeric_limits<std::size_t>::max() - kHugePage) throw std::bad_alloc();
    if (bytes >= hugeFrom) {
        std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
        if (memory != nullptr) ::madvise(memory, rounded, MADV_HUGEPAGE);  // only a hint
    } else {
        memory = std::malloc(bytes > 0 ? bytes : 1);
    }
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace ftpd
