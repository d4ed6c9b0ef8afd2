#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ftpd {

inline constexpr std::size_t kMaxNameBytes = 63;   // user, group, address
inline constexpr std::size_t kMaxPathBytes = 255;  // the four global paths

// The fields the formats and the dialog models check, named in words by the views.
enum class Field {
    UserName,
    Password,
    Group,
    Note,
    Language,
    Address,
    UserRecord,
    Level,
    AccountAllowed,
    IpCheckingDisabled,
    DownloadLimit,
    UploadLimit,
    Ratio,
    MaxLogins,
    Downloaded,
    Uploaded,
    UsersFilePath,
    AllowFilePath,
    MountLine,
    PhysicalPath,
    VirtualPath,
    OwnerUser,
    OwnerGroup,
    PermissionDigits,
    VfsFilePath,
    VfsUsersFilePath,  // the editor's two paths
};

// Why a value cannot be written into a format; the views say it in words.
struct FormatProblem {
    enum class Kind {
        SeparatorInField,  // `separator` inside the field
        AtInUserName,
        TooLong,      // over `limit` bytes
        LineTooLong,  // whole record or mount line over 511 bytes
        Empty,
        NotANumber,    // not an unsigned 32-bit integer
        ReservedName,  // "default": the virtual file system's word for nobody
        ControlCharacter,     // a tab or another control byte, `separator` holds it
        BlankAtEnd,           // a name beginning or ending with a blank
        NotAnAllowedAddress,  // not a form of IsAllowedAddress (AllowList.h)
    };
    Kind kind;
    Field field;
    std::string value;  // the offending text, where the message quotes it
    char separator = 0;
    std::size_t limit = 0;
    std::size_t actual = 0;
};

std::optional<FormatProblem> CheckNoSeparator(Field field, std::string_view value, char separator);
// A CR or LF would end the line early, and so would a NUL for the server, which reads a
// line as a C string (reported as SeparatorInField with that byte).
std::optional<FormatProblem> CheckNoLineBreak(Field field, std::string_view value);
std::optional<FormatProblem> CheckMaxBytes(Field field, std::string_view value, std::size_t limit);
// A name as it may be typed: no control byte (a tab would break listings, and nobody can
// type one at the login prompt) and no blank at either end (the FTP server's login names
// never carry one). Blanks and 8-bit bytes inside stay as they are.
std::optional<FormatProblem> CheckNameCharacters(Field field, std::string_view name);
// What the users file can hold in a name: ":", "@", line breaks, 63 bytes, and "default",
// which a mount line's owner fields use for no user or group at all. For a name that is
// already in the file (selected rather than typed).
std::optional<FormatProblem> CheckStoredUserName(std::string_view name);
// A typed name: the above, then CheckNameCharacters.
std::optional<FormatProblem> CheckUserName(std::string_view name);
std::optional<FormatProblem> CheckGroupName(std::string_view group);
// "@", 63 bytes, then the forms the server accepts (IsAllowedAddress).
std::optional<FormatProblem> CheckAddress(std::string_view address);
std::optional<FormatProblem> CheckLine(Field field, std::string_view line);  // 511
// Blanks around the number are allowed.
std::optional<FormatProblem> ParseUnsigned32(Field field, std::string_view text,
                                             std::uint32_t& value);

struct UserRecord;
struct MountLine;
// Every field of a record, then the formatted record's length.
std::optional<FormatProblem> CheckUserRecord(const UserRecord& record);
// "|" in any field, then the formatted line's length.
std::optional<FormatProblem> CheckMountLine(const MountLine& line);

}  // namespace ftpd
