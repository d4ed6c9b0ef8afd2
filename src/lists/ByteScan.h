#pragma once
// Finding every place of one byte in a block. A file of short lines (mount lines, user
// records) has a line end every few dozen bytes: sixteen bytes compared at once find them
// several times faster than a memchr call per line, whose set-up then costs more than the
// search.
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ftpd {

// Calls visit(position) for every `byte` in `bytes`, in order.
template <class Visit>
void ForEachByteAt(std::string_view bytes, char byte, Visit&& visit) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; at + 16 <= size; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
        while (found != 0) {
            visit(at + static_cast<std::size_t>(__builtin_ctz(found)));
            found &= found - 1;
        }
    }
    for (; at < size; ++at)
        if (data[at] == byte) visit(at);
#else
    while (at < size) {
        const void* next = std::memchr(data + at, byte, size - at);
        if (next == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(next) - data);
        visit(at++);
    }
#endif
}

}  // namespace ftpd
