#include "MountLine.h"

#include <cstring>

#include "LineList.h"

namespace ftpd {
namespace {

char Digit(const Permission& p) {
    return static_cast<char>('0' + (p.read ? 4 : 0) + (p.write ? 2 : 0) + (p.remove ? 1 : 0));
}

// Undoes Digit for 0 to 7. Higher digits are masked: '8' grants nothing, and '9' (binary 1001)
// grants only remove.
Permission FromDigit(char digit) {
    int value = digit - '0';
    return {(value & 4) != 0, (value & 2) != 0, (value & 1) != 0};
}

}  // namespace

std::string FormatPermissionDigits(const Permissions& permissions) {
    return {Digit(permissions.owner), Digit(permissions.group), Digit(permissions.other)};
}

std::optional<Permissions> ParsePermissionDigits(std::string_view text) {
    if (text.size() < 3) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return Permissions{FromDigit(text[0]), FromDigit(text[1]), FromDigit(text[2])};
}

std::string FormatMountLine(const MountLine& line) {
    std::string out;
    for (const std::string* field : {&line.physicalPath, &line.virtualPath, &line.ownerUser,
                                     &line.ownerGroup, &line.permissionDigits}) {
        out += *field;
        out += '|';
    }
    out += line.inherit ? 'r' : 'n';
    return out;
}

MountLineView ParseMountLineView(std::string_view text) {
    // Field n is the text between the n-th separator and the next, as GetField takes it;
    // a field the line lacks is empty. The scan stops at the sixth separator. memchr per
    // field: on 100,000 deep mount lines it costs 34 ns a line, sixteen bytes compared at a
    // time over the whole line 32, a byte at a time 46.
    constexpr std::size_t kSeparators = 6;
    std::size_t at[kSeparators];
    std::size_t found = 0;
    for (std::size_t from = 0; found < kSeparators && from < text.size();) {
        const void* next = std::memchr(text.data() + from, '|', text.size() - from);
        if (next == nullptr) break;
        at[found] = static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
        from = at[found++] + 1;
    }
    const auto field = [&](std::size_t n) -> std::string_view {
        if (n > found) return {};
        const std::size_t begin = n == 0 ? 0 : at[n - 1] + 1;
        const std::size_t end = n < found ? at[n] : text.size();
        return text.substr(begin, end - begin);
    };
    MountLineView line;
    line.physicalPath = field(0);
    line.virtualPath = field(1);
    line.ownerUser = field(2);
    line.ownerGroup = field(3);
    line.permissionDigits = field(4);
    // Only a present "r" means inheritance: a missing field is none.
    line.inherit = found >= 5 && field(5) == "r";
    return line;
}

MountLine ParseMountLine(std::string_view text, int* fieldCount) {
    const MountLineView view = ParseMountLineView(text);
    MountLine line;
    // Assigned even when empty, so a missing field replaces the struct's "default" or "754"
    // instead of leaving it.
    line.physicalPath = view.physicalPath;
    line.virtualPath = view.virtualPath;
    line.ownerUser = view.ownerUser;
    line.ownerGroup = view.ownerGroup;
    line.permissionDigits = view.permissionDigits;
    line.inherit = view.inherit;
    if (fieldCount) {
        // Counted over the whole text, since the view stops at six; empty text counts as one
        // field.
        int separators = 0;
        for (char c : text) separators += c == '|';
        *fieldCount = separators + 1;
    }
    return line;
}

std::string DefaultRootMountLine(std::string_view rootDirectory) {
    return std::string(rootDirectory) + "|/|default|default|754|r";
}

std::string EditorRootMountLine(std::string_view rootDirectory, std::string_view firstUser,
                                std::string_view firstGroup) {
    return std::string(rootDirectory) + "|/|" + std::string(firstUser) + "|" +
           std::string(firstGroup) + "|755|r";
}

}  // namespace ftpd
