#pragma once
#include <string_view>
#include <vector>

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
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (!last && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        visit(RawLine{++number, text});
        start = end + 1;
    }
}

}  // namespace ftpd::cli
