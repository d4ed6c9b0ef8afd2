// linelist_roundtrip IN OUT: reads IN as a line list and writes the list to OUT.
#include <chrono>
#include <cstdio>
#include <exception>

#include "formats/LineList.h"

// Three clock readings split the work: the middle one ends the read and starts the write. Returns
// 2 for a wrong argument count, 1 when reading or writing throws, with the exception's text on
// stderr, and 0 otherwise. The timings go to stderr too.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
        return 2;
    }
    try {
        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        ftpd::LineList list;
        ftpd::ReadLineList(argv[1], list);
        auto read = Clock::now();
        ftpd::WriteLineList(list, argv[2]);
        auto written = Clock::now();
        auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        std::fprintf(stderr, "%zu entries: read %.3f s, write %.3f s\n", list.size(),
                     seconds(read - start), seconds(written - read));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
