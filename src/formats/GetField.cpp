#include "LineList.h"

namespace ftpd {
namespace {

// One body for both forms of `out`.
template <class Out>
bool CutField(int n, std::string_view line, Out& out, char separator) {
    if (n < 0) return false;
    std::size_t begin = 0;
    for (int field = 0; field < n; ++field) {
        std::size_t separatorAt = line.find(separator, begin);
        if (separatorAt == std::string_view::npos) {
            // The old reader noted the end of a non-empty line as if a separator stood
            // there, so field 1 of a line without separators came back empty.
            if (n == 1 && !line.empty()) out = std::string_view();
            return false;
        }
        begin = separatorAt + 1;
    }
    std::size_t end = line.find(separator, begin);
    if (end == std::string_view::npos) end = line.size();
    out = line.substr(begin, end - begin);
    return true;
}

}  // namespace

bool GetField(int n, std::string_view line, std::string& out, char separator) {
    return CutField(n, line, out, separator);
}

bool GetField(int n, std::string_view line, std::string_view& out, char separator) {
    return CutField(n, line, out, separator);
}

}  // namespace ftpd
