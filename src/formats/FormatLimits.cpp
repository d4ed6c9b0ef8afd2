/*
 * Tests field values and whole lines against what the delimited text formats can hold. A check
 * hands back nullopt when the value fits, or a FormatProblem with the kind, the field and details
 * such as the offending byte or the sizes. Small checks are chained through FirstOf, so their
 * order decides which problem is reported, and the record checks go through the fields before the
 * length of the formatted line. There is no shared state, so checks may run in any order.
 */
#include "FormatLimits.h"

#include <algorithm>

#include "AllowList.h"
#include "LineList.h"
#include "MountLine.h"
#include "UserRecord.h"

namespace ftpd {
namespace {

using Problem = std::optional<FormatProblem>;

// The braced list is built before the loop starts, so every check in it runs even when the first
// one fails. A check that relies on an earlier one passing needs an if and a return instead.
Problem FirstOf(std::initializer_list<Problem> checks) {
    for (const Problem& problem : checks)
        if (problem) return problem;
    return std::nullopt;
}

Problem CheckTextField(Field field, std::string_view value, char separator) {
    return FirstOf({CheckNoSeparator(field, value, separator), CheckNoLineBreak(field, value)});
}

}  // namespace

Problem CheckNoSeparator(Field field, std::string_view value, char separator) {
    if (value.find(separator) == std::string_view::npos) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::SeparatorInField, field, std::string(value)};
    problem.separator = separator;
    return problem;
}

// NUL counts as a line break too. The first ender found is reported, so "a\r\nb" gives '\r'.
Problem CheckNoLineBreak(Field field, std::string_view value) {
    // One pass over the bytes: find_first_of runs a search of the three enders per byte,
    // which was an eighth of a CSV import's time.
    const auto ender = std::find_if(value.begin(), value.end(),
                                    [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    if (ender == value.end()) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::SeparatorInField, field, std::string(value)};
    problem.separator = *ender;
    return problem;
}

// Counts bytes, not characters, and a value of exactly `limit` bytes passes.
Problem CheckMaxBytes(Field field, std::string_view value, std::size_t limit) {
    if (value.size() <= limit) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::TooLong, field, std::string(value)};
    problem.limit = limit;
    problem.actual = value.size();
    return problem;
}

// The owner fields' word for nobody (MountLine.h's kDefaultOwner).
constexpr std::string_view kReservedOwnerName = "default";

Problem CheckNameCharacters(Field field, std::string_view name) {
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned, UTF-8 names get through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            FormatProblem problem{FormatProblem::Kind::ControlCharacter, field, std::string(name)};
            problem.separator = c;
            return problem;
        }
    }
    // Only the space needs looking for here: a tab at either end was refused above as a control
    // character.
    if (!name.empty() && (name.front() == ' ' || name.back() == ' '))
        return FormatProblem{FormatProblem::Kind::BlankAtEnd, field, std::string(name)};
    return std::nullopt;
}

Problem CheckUserName(std::string_view name) {
    return FirstOf({CheckStoredUserName(name), CheckNameCharacters(Field::UserName, name)});
}

// Looser than CheckUserName: control characters other than CR, LF and NUL pass here, and so do
// blanks at the ends.
Problem CheckStoredUserName(std::string_view name) {
    const Field field = Field::UserName;
    if (auto problem = CheckTextField(field, name, ':')) return problem;
    if (name.find('@') != std::string_view::npos)
        return FormatProblem{FormatProblem::Kind::AtInUserName, field, std::string(name)};
    if (name == kReservedOwnerName)
        return FormatProblem{FormatProblem::Kind::ReservedName, field, std::string(name)};
    return CheckMaxBytes(field, name, kMaxNameBytes);
}

Problem CheckGroupName(std::string_view group) {
    if (group == kReservedOwnerName)
        return FormatProblem{FormatProblem::Kind::ReservedName, Field::Group, std::string(group)};
    return FirstOf({CheckTextField(Field::Group, group, ':'),
                    CheckMaxBytes(Field::Group, group, kMaxNameBytes),
                    CheckNameCharacters(Field::Group, group)});
}

Problem CheckAddress(std::string_view address) {
    if (auto problem = FirstOf({CheckTextField(Field::Address, address, '@'),
                                CheckMaxBytes(Field::Address, address, kMaxNameBytes)}))
        return problem;
    if (IsAllowedAddress(address)) return std::nullopt;
    return FormatProblem{FormatProblem::Kind::NotAnAllowedAddress, Field::Address,
                         std::string(address)};
}

Problem CheckLine(Field field, std::string_view line) {
    if (line.size() <= kMaxLineBytes) return std::nullopt;
    // The value stays empty, unlike in the other checks; the two sizes describe the problem.
    FormatProblem problem{FormatProblem::Kind::LineTooLong, field, std::string()};
    problem.limit = kMaxLineBytes;
    problem.actual = line.size();
    return problem;
}

// `value` is written only on success. Blanks and tabs around the digits are dropped, but a sign is
// refused.
Problem ParseUnsigned32(Field field, std::string_view text, std::uint32_t& value) {
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    if (digits.empty()) return FormatProblem{FormatProblem::Kind::Empty, field, std::string(text)};
    std::uint64_t result = 0;
    for (char c : digits) {
        // Stops before the sum can run away: 0xFFFFFFFF / 10 is 429496729, and one more digit
        // makes at most 4294967299. That can still be too big by 4, so 4294967296 passes here and
        // is refused after the loop.
        if (c < '0' || c > '9' || result > 0xFFFFFFFFull / 10)
            return FormatProblem{FormatProblem::Kind::NotANumber, field, std::string(text)};
        result = result * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (result > 0xFFFFFFFFull)
        return FormatProblem{FormatProblem::Kind::NotANumber, field, std::string(text)};
    value = static_cast<std::uint32_t>(result);
    return std::nullopt;
}

Problem CheckUserRecord(const UserRecord& record) {
    Problem password = CheckTextField(Field::Password, record.password, ':');
    // Must come before FirstOf, which copies the problem; field and separator stay for the
    // message.
    if (password) password->value.clear();  // never quote a password back
    return FirstOf({CheckUserName(record.name), password, CheckGroupName(record.group),
                    CheckTextField(Field::Note, record.note, ':'),
                    CheckTextField(Field::Language, record.language, ':'),
                    CheckLine(Field::UserRecord, FormatUserRecord(record))});
}

// Only '|' and line breaks are refused within a field, so a ':' may stand in a path. Length is
// limited for the line as a whole.
Problem CheckMountLine(const MountLine& line) {
    return FirstOf({CheckTextField(Field::PhysicalPath, line.physicalPath, '|'),
                    CheckTextField(Field::VirtualPath, line.virtualPath, '|'),
                    CheckTextField(Field::OwnerUser, line.ownerUser, '|'),
                    CheckTextField(Field::OwnerGroup, line.ownerGroup, '|'),
                    CheckTextField(Field::PermissionDigits, line.permissionDigits, '|'),
                    CheckLine(Field::MountLine, FormatMountLine(line))});
}

}  // namespace ftpd
