/*
 * Checks the addresses of allow entries and edits the allow list in memory and on disk. Both
 * checks share one parser and differ in the part count and trailing dot they accept. The two edits
 * build the same entry text, change the list and write it, and undo the change when the write
 * throws, so a failed write leaves the list as it was.
 */
#include "AllowList.h"

#include <optional>

#include "LineList.h"

namespace ftpd {
namespace {

struct DottedParts {
    int count = 0;
    bool trailingDot = false;
};

// The parts of a dotted address or of its leading part, or nullopt when `text` is neither.
std::optional<DottedParts> ParseDottedParts(std::string_view text) {
    DottedParts parts;
    while (true) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + (text[digits] - '0');
            // Refusing the fourth digit at once also keeps value far from overflow on long input.
            if (++digits > 3) return std::nullopt;
        }
        // The digit count refuses empty text, ".1" and "1..2".
        if (digits == 0 || value > 255) return std::nullopt;
        ++parts.count;
        text.remove_prefix(digits);
        if (text.empty()) return parts;
        // A fourth part must end the text, so a trailing dot implies at most three parts: "10.1."
        // gives two, "10.1.2.3." is refused.
        if (text.front() != '.' || parts.count == 4) return std::nullopt;
        text.remove_prefix(1);
        if (text.empty()) {
            parts.trailingDot = true;
            return parts;
        }
    }
}

}  // namespace

bool IsDottedQuad(std::string_view text) {
    const auto parts = ParseDottedParts(text);
    return parts && !parts->trailingDot && parts->count == 4;
}

bool IsAllowedAddress(std::string_view text) {
    const auto parts = ParseDottedParts(text);
    return parts && (parts->trailingDot ? parts->count <= 3 : parts->count == 4);
}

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
        // The list is unchanged here, so a write that throws needs no undoing.
        WriteLineList(allowLines, allowFilePath);
        return false;
    }
    // A full copy, because appending the entry again would put it at the end and not in its old
    // place.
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
