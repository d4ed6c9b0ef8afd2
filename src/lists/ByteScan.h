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

// How many times `byte` occurs in `bytes`: sixteen bytes at a time where the processor
// allows. A plain count took 5 to 9 ms over a CSV of 100,000 users (6 MB), half as much
// as the rest of the import's reading.
inline std::size_t CountByte(std::string_view bytes, char byte) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t count = 0;
    std::size_t at = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // Each byte lane counts its matches (a match is -1) for up to 255 steps; the lanes are
    // then summed. No popcount: the baseline processor has none, and it became a call.
    const __m128i wanted = _mm_set1_epi8(byte);
    const __m128i zero = _mm_setzero_si128();
    while (at + 16 <= size) {
        __m128i lanes = zero;
        for (int step = 0; step < 255 && at + 16 <= size; ++step, at += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, wanted));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; at < size; ++at) count += data[at] == byte ? 1 : 0;
    return count;
}

}  // namespace ftpd
