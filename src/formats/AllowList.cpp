#include "AllowList.h"

#include "LineList.h"

namespace ftpd {

std::string FormatAllowEntry(std::string_view userName, std::string_view address) {
    std::string entry;
    entry.reserve(userName.size() + 1 + address.size());
    entry.append(userName).append("@").append(address);
    return entry;
}

std::vector<std::string> AddressesOfUser(const LineList& allowLines, std::string_view userName) {
    std::vector<std::string> addresses;
    for (std::string_view entry : allowLines) {
        std::size_t at = entry.find('@');
        if (at == std::string_view::npos) {
            addresses.emplace_back(entry);  // a bare address is every user's
        } else if (entry.substr(0, at) == userName) {
            std::string_view rest = entry.substr(at + 1);
            addresses.emplace_back(rest.substr(0, rest.find('@')));
        }
    }
    return addresses;
}

bool AddAllowAddress(LineList& allowLines, std::string_view userName, std::string_view address,
                     const std::filesystem::path& allowFilePath) {
    std::string entry = FormatAllowEntry(userName, address);
    if (!allowLines.Append(entry)) return false;
    try {
        WriteLineList(allowLines, allowFilePath);
    } catch (...) {
        allowLines.Remove(entry);  // the list keeps matching the file on disk
        throw;
    }
    return true;
}

bool RemoveAllowAddress(LineList& allowLines, std::string_view userName, std::string_view address,
                        const std::filesystem::path& allowFilePath) {
    std::string entry = FormatAllowEntry(userName, address);
    if (!allowLines.Contains(entry)) {
        WriteLineList(allowLines, allowFilePath);
        return false;
    }
    LineList before = allowLines;
    allowLines.Remove(entry);
    try {
        WriteLineList(allowLines, allowFilePath);
    } catch (...) {
        allowLines = std::move(before);  // the list keeps matching the file on disk
        throw;
    }
    return true;
}

}  // namespace ftpd
