/*
 * Checks the text of input fields in a chain and keeps the first problem found. Each check does
 * nothing once a problem is stored, so the order of the calls decides which one the user is told
 * about. The numeric checks write their output only on success, so a caller must look at the
 * problem before using the numbers, as BasicOptionsModel does.
 */
#include "models/FieldCheck.h"

#include <charconv>
#include <limits>

namespace ftpd {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    // Only spaces and tabs are dropped; a line break stays and makes the number invalid.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole decimal number, optionally signed; nullopt for anything else or on overflow.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    // std::from_chars accepts a minus sign but not a plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end test refuses trailing text such as "21x", which from_chars alone would read as 21.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as C3 A9 counts once. The text is not checked for being valid UTF-8.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++count;
    return count;
}

bool IsPlainFileName(std::string_view text) {
    // Dots inside a name are fine, but "." and ".." stand for folders, and a zero byte would end
    // the name early in system calls.
    return !text.empty() && text != "." && text != ".." &&
           text.find('/') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

FieldCheck& FieldCheck::MaxCharacters(int controlId, const char* field, std::string_view text,
                                      std::size_t limit) {
    if (ok() && CountCharacters(text) > limit)
        problem_ =
            FieldProblem{controlId, FieldProblem::Kind::TooManyCharacters, 0, 0, limit, field};
    return *this;
}

FieldCheck& FieldCheck::MaxPathBytes(int controlId, const char* field, std::string_view text,
                                     std::size_t limit) {
    // Counts bytes, unlike MaxCharacters, so accented letters use up more of the limit.
    if (ok() && text.size() > limit)
        problem_ = FieldProblem{controlId, FieldProblem::Kind::PathTooLong, 0, 0, limit, field};
    return *this;
}

FieldCheck& FieldCheck::FileName(int controlId, const char* field, std::string_view text) {
    if (ok() && !IsPlainFileName(text))
        problem_ = FieldProblem{controlId, FieldProblem::Kind::NotAFileName, 0, 0, 0, field};
    return *this;
}

FieldCheck& FieldCheck::Unsigned(int controlId, const char* field, std::string_view text,
                                 std::uint32_t& out) {
    return UnsignedInRange(controlId, field, text, 0, std::numeric_limits<std::uint32_t>::max(),
                           out);
}

FieldCheck& FieldCheck::UnsignedInRange(int controlId, const char* field, std::string_view text,
                                        std::uint32_t min, std::uint32_t max, std::uint32_t& out) {
    if (!ok()) return *this;
    const auto value = ParseInteger(text);
    // The value is still 64 bits wide here, so "-1" and "4294967296" are refused instead of
    // wrapping into the range. Text that is no number gives the same problem, which carries the
    // limits for the message.
    if (!value || *value < min || *value > max) {
        problem_ = FieldProblem{controlId, FieldProblem::Kind::NotInRange, min, max, 0, field};
        return *this;
    }
    out = static_cast<std::uint32_t>(*value);
    return *this;
}

FieldCheck& FieldCheck::IntegerInRange(int controlId, const char* field, std::string_view text,
                                       std::int32_t min, std::int32_t max, std::int32_t& out) {
    if (!ok()) return *this;
    const auto value = ParseInteger(text);
    if (!value || *value < min || *value > max) {
        problem_ = FieldProblem{controlId, FieldProblem::Kind::NotInRange, min, max, 0, field};
        return *this;
    }
    // The range test above guarantees that this narrowing loses nothing.
    out = static_cast<std::int32_t>(*value);
    return *this;
}

}  // namespace ftpd
