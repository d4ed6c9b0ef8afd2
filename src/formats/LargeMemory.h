#pragma once
// Memory for the big arrays of a line list. From 2 MiB up it is aligned to and advised
// for huge pages: filling a million-line list then costs tens of page faults, not tens
// of thousands.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace ftpd {

struct FreeMemory {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

template <class T>
using LargeArray = std::unique_ptr<T[], FreeMemory>;

// Uninitialised; throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes);

template <class T>
LargeArray<T> MakeLargeArray(std::size_t count) {
    static_assert(std::is_trivial_v<T>);
    return LargeArray<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace ftpd
