#include "models/UserManagerFiles.h"

#include <cstring>

#include "formats/FileIO.h"

namespace ftpd {
namespace {

std::optional<LongLine> FirstLongLine(const std::string& path, std::string_view bytes) {
    std::size_t start = 0;
    std::size_t number = 1;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        std::size_t length = (end == std::string_view::npos ? bytes.size() : end) - start;
        if (end != std::string_view::npos && length > 0 && bytes[start + length - 1] == '\r')
            --length;
        if (length > kMaxLineBytes) return LongLine{path, number, length};
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++number;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list) {
    list.Clear();
    if (path.empty()) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;  // a file not written yet holds nothing
    ReadLineList(path, list);
    return FirstLongLine(path, *bytes);
}

std::string_view UserNameField(std::string_view line) {
    return line.substr(0, line.find(':'));
}

std::optional<std::size_t> FindUserLine(const LineList& userLines, std::string_view name) {
    std::size_t index = 0;
    for (std::string_view line : userLines) {
        if (UserNameField(line) == name) return index;
        ++index;
    }
    return std::nullopt;
}

}  // namespace ftpd
