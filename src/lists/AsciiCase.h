#pragma once
#include <cstddef>
#include <string_view>

namespace ftpd {

// The files and the server compare names with ASCII letters folded only: bytes above 127
// (UTF-8, Big5) are never changed, whatever the locale.
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace ftpd
