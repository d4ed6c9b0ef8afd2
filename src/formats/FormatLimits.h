#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ftpd {

inline constexpr std::size_t kMaxNameBytes = 63;     // user, group, address
inline constexpr std::size_t kMaxPathBytes = 255;    // the four global paths

// Why a value cannot be written into a format. `what` names the field in English
// ("user name", "group", ...); English() gives the whole sentence; views translate by kind.
struct FormatProblem {
    enum class Kind {
        SeparatorInField,  // `separator` inside the field
        AtInUserName,
        TooLong,           // over `limit` bytes
        LineTooLong,       // whole record or mount line over 511 bytes
        Empty,
        NotANumber,        // not an unsigned 32-bit integer
        ReservedName,      // "default": the virtual file system's word for nobody
    };
    Kind kind;
    std::string what;
    std::string value;  // the offending text, where the message quotes it
    char separator = 0;
    std::size_t limit = 0;
    std::size_t actual = 0;

    std::string English() const;
};

inline constexpr std::size_t kMaxFormatLineBytes = 511;  // a longer line reads back as two

std::optional<FormatProblem> CheckNoSeparator(std::string_view what, std::string_view value,
                                              char separator);
// A CR or LF would end the line early, and so would a NUL for the server, which reads a
// line as a C string (reported as SeparatorInField with that byte).
std::optional<FormatProblem> CheckNoLineBreak(std::string_view what, std::string_view value);
std::optional<FormatProblem> CheckMaxBytes(std::string_view what, std::string_view value,
                                           std::size_t limit);
// Each also refuses a line break, and "default", which a mount line's owner fields use for
// no user or group at all.
std::optional<FormatProblem> CheckUserName(std::string_view name);  // ":", "@", 63 bytes
std::optional<FormatProblem> CheckGroupName(std::string_view group);
std::optional<FormatProblem> CheckAddress(std::string_view address);  // "@", 63 bytes
std::optional<FormatProblem> CheckLine(std::string_view what, std::string_view line);  // 511
// Blanks around the number are allowed.
std::optional<FormatProblem> ParseUnsigned32(std::string_view what, std::string_view text,
                                             std::uint32_t& value);

struct UserRecord;
struct MountLine;
// Every field of a record, then the formatted record's length.
std::optional<FormatProblem> CheckUserRecord(const UserRecord& record);
// "|" in any field, then the formatted line's length.
std::optional<FormatProblem> CheckMountLine(const MountLine& line);

}  // namespace ftpd
