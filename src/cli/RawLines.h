#pragma once
#include <string_view>
#include <vector>

#include "formats/LineListReader.h"

namespace ftpd::cli {

// A line as it stands in the file, with its 1-based number; CR LF or LF removed.
struct RawLine {
    int number = 0;
    std::string_view text;
};

// Every line of `bytes`, empty ones included, so numbers match an editor's. A last line
// without a line end counts; a file ending in a line end has no extra empty line.
std::vector<RawLine> SplitRawLines(std::string_view bytes);

// The same lines handed to `visit` one by one, for a file too big to list them first.
template <class Visit>
void ForEachRawLine(std::string_view bytes, Visit visit) {
    CutRawLines(bytes, [&visit](const FileLine& line) {
        visit(RawLine{static_cast<int>(line.number), line.text});
    });
}

}  // namespace ftpd::cli
