#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ftpd {

// Why a box's text cannot be taken. The view turns it into the standard sentence
// ("Please enter an integer between 1 and 65535."), focuses the box and stops.
struct FieldProblem {
    enum class Kind {
        TooManyCharacters,  // more than `limit` characters
        PathTooLong,        // more than `limit` bytes: the path buffers the server reads
        NotInRange,         // not a whole number from `min` to `max`
    };
    int controlId = 0;
    Kind kind = Kind::NotInRange;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::size_t limit = 0;

    bool operator==(const FieldProblem&) const = default;
};

// Reads boxes in the order of the calls; the first failure is kept and every later check
// is skipped, so a command reads its controls exactly as far as the first bad one.
class FieldCheck {
public:
    // Counts characters (UTF-8 code points), as the box's own limit does.
    FieldCheck& MaxCharacters(int controlId, std::string_view text, std::size_t limit);
    FieldCheck& MaxPathBytes(int controlId, std::string_view text, std::size_t limit);
    // Blanks around the number are allowed; anything else makes the text not a number.
    FieldCheck& Unsigned(int controlId, std::string_view text, std::uint32_t& out);
    FieldCheck& UnsignedInRange(int controlId, std::string_view text, std::uint32_t min,
                                std::uint32_t max, std::uint32_t& out);
    FieldCheck& IntegerInRange(int controlId, std::string_view text, std::int32_t min,
                               std::int32_t max, std::int32_t& out);

    bool ok() const { return !problem_; }
    const std::optional<FieldProblem>& problem() const { return problem_; }

private:
    std::optional<FieldProblem> problem_;
};

std::size_t CountCharacters(std::string_view utf8);

}  // namespace ftpd
