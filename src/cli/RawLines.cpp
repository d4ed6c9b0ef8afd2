#include "cli/RawLines.h"

namespace ftpd::cli {

std::vector<RawLine> SplitRawLines(std::string_view bytes) {
    std::vector<RawLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (!last && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        lines.push_back({++number, text});
        start = end + 1;
    }
    return lines;
}

}  // namespace ftpd::cli
