#include "models/UserManagerFiles.h"


namespace ftpd {

std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list) {
    list.Clear();
    if (path.empty()) return std::nullopt;
    ReadLineList(path, list);  // a file not written yet holds nothing
    return list.longLine();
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
