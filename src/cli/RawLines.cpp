/*
 * Collects ForEachRawLine's lines into a vector; their texts view `bytes`, which must outlive
 * them.
 */
#include "cli/RawLines.h"

namespace ftpd::cli {

std::vector<RawLine> SplitRawLines(std::string_view bytes) {
    std::vector<RawLine> lines;
    ForEachRawLine(bytes, [&lines](const RawLine& line) { lines.push_back(line); });
    return lines;
}

}  // namespace ftpd::cli
