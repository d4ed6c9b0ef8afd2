#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ftpd {

// Why a box's text cannot be taken. The view names the box and says what it takes
// ("Server port: enter a number from 1 to 65535."), focuses the box and stops.
struct FieldProblem {
    enum class Kind {
        TooManyCharacters,  // more than `limit` characters
        PathTooLong,        // more than `limit` bytes: the path buffers the server reads
        NotInRange,         // not a whole number from `min` to `max`
        NotAFileName,       // becomes a file name: empty, ".", ".." or holding "/"
    };
    int controlId = 0;
    Kind kind = Kind::NotInRange;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::size_t limit = 0;
    // The box's name as its label shows it, in English; the views translate it.
    std::string field;

    bool operator==(const FieldProblem&) const = default;
};

// The names the checks give their boxes (English source texts of the views' catalogues).
namespace FieldNames {
inline constexpr const char* kServerName = "Server name";
inline constexpr const char* kServerPort = "Server port";
inline constexpr const char* kRootDirectory = "Root directory";
inline constexpr const char* kAnonymousMax = "Max anonymous connections";
inline constexpr const char* kUserMax = "Max normal connections";
inline constexpr const char* kMaxPerIp = "Max connections per same IP";
inline constexpr const char* kPortFrom = "First PASV port";
inline constexpr const char* kPortTo = "Last PASV port";
inline constexpr const char* kTimeout = "Seconds of idling";
inline constexpr const char* kDefinitionFile = "Server configuration file";
inline constexpr const char* kVfsFile = "Virtual file system configuration file";
inline constexpr const char* kUserFile = "Users and groups configuration file";
inline constexpr const char* kAllowFile = "IP allowing definition file";
}  // namespace FieldNames

// A TCP port: the whole range, 0 (any port) excepted.
inline constexpr std::uint32_t kMinPort = 1;
inline constexpr std::uint32_t kMaxPort = 65535;

// Reads boxes in the order of the calls; the first failure is kept and every later check
// is skipped, so a command reads its controls exactly as far as the first bad one.
class FieldCheck {
public:
    // `field` names the box in the message (one of FieldNames).
    // Counts characters (UTF-8 code points), as the box's own limit does.
    FieldCheck& MaxCharacters(int controlId, const char* field, std::string_view text,
                              std::size_t limit);
    FieldCheck& MaxPathBytes(int controlId, const char* field, std::string_view text,
                             std::size_t limit);
    // Text that becomes a file name in a folder: not empty, ".", ".." nor holding "/".
    FieldCheck& FileName(int controlId, const char* field, std::string_view text);
    // Blanks around the number are allowed; anything else makes the text not a number.
    FieldCheck& Unsigned(int controlId, const char* field, std::string_view text,
                         std::uint32_t& out);
    FieldCheck& UnsignedInRange(int controlId, const char* field, std::string_view text,
                                std::uint32_t min, std::uint32_t max, std::uint32_t& out);
    FieldCheck& Port(int controlId, const char* field, std::string_view text, std::uint32_t& out) {
        return UnsignedInRange(controlId, field, text, kMinPort, kMaxPort, out);
    }
    FieldCheck& IntegerInRange(int controlId, const char* field, std::string_view text,
                               std::int32_t min, std::int32_t max, std::int32_t& out);

    bool ok() const { return !problem_; }
    const std::optional<FieldProblem>& problem() const { return problem_; }

private:
    std::optional<FieldProblem> problem_;
};

std::size_t CountCharacters(std::string_view utf8);

// Whether `text` can be used as a file name in a folder (see FieldCheck::FileName).
bool IsPlainFileName(std::string_view text);

}  // namespace ftpd
