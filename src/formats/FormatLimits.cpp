#include "FormatLimits.h"

#include "MountLine.h"
#include "UserRecord.h"

namespace ftpd {
namespace {

// The value in quotes after the field's name; a value left out (a password) is not shown.
std::string Named(const std::string& what, std::string_view value) {
    if (value.empty()) return what;
    std::string named = what + " \"";
    named.append(value).push_back('"');
    return named;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

std::string WhatTheSeparatorSeparates(char separator) {
    switch (separator) {
    case ':': return "the fields of the users file";
    case '|': return "the fields of the virtual file system file";
    case '@': return "the user name from the address in the IP allowing file";
    default: return "the fields of its line";
    }
}

using Problem = std::optional<FormatProblem>;

Problem FirstOf(std::initializer_list<Problem> checks) {
    for (const Problem& problem : checks)
        if (problem) return problem;
    return std::nullopt;
}

Problem CheckTextField(std::string_view what, std::string_view value, char separator) {
    return FirstOf({CheckNoSeparator(what, value, separator), CheckNoLineBreak(what, value)});
}

}  // namespace

std::string FormatProblem::English() const {
    switch (kind) {
    case Kind::SeparatorInField:
        if (separator == '\r' || separator == '\n')
            return what + " contains a line break; line breaks separate the records of the file";
        if (separator == '\0')
            return what + " contains a NUL byte, where the server would end the line";
        return Named(what, value) + " contains " + Quoted(std::string(1, separator)) +
               ", which separates " + WhatTheSeparatorSeparates(separator);
    case Kind::AtInUserName:
        return Named(what, value) + " contains \"@\", which separates " +
               WhatTheSeparatorSeparates('@');
    case Kind::TooLong:
        return what + " is " + std::to_string(actual) + " bytes long; at most " +
               std::to_string(limit) + " bytes fit";
    case Kind::LineTooLong:
        return "the " + what + " is " + std::to_string(actual) + " bytes long; a line holds at most " +
               std::to_string(limit) + " bytes";
    case Kind::Empty:
        return what + " is empty";
    case Kind::NotANumber:
        return Named(what, value) + " is not a whole number from 0 to 4294967295";
    case Kind::ReservedName:
        return "the " + what + " \"default\" is reserved: the virtual file system uses it for "
               "no " + what + " at all";
    }
    return what;
}

Problem CheckNoSeparator(std::string_view what, std::string_view value, char separator) {
    if (value.find(separator) == std::string_view::npos) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::SeparatorInField, std::string(what),
                          std::string(value)};
    problem.separator = separator;
    return problem;
}

Problem CheckNoLineBreak(std::string_view what, std::string_view value) {
    static constexpr std::string_view kLineEnders{"\r\n\0", 3};
    std::size_t at = value.find_first_of(kLineEnders);
    if (at == std::string_view::npos) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::SeparatorInField, std::string(what),
                          std::string(value)};
    problem.separator = value[at];
    return problem;
}

Problem CheckMaxBytes(std::string_view what, std::string_view value, std::size_t limit) {
    if (value.size() <= limit) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::TooLong, std::string(what), std::string(value)};
    problem.limit = limit;
    problem.actual = value.size();
    return problem;
}

// The owner fields' word for nobody (MountLine.h's kDefaultOwner).
constexpr std::string_view kReservedOwnerName = "default";

Problem CheckUserName(std::string_view name) {
    const std::string_view what = "user name";
    if (auto problem = CheckTextField(what, name, ':')) return problem;
    if (name.find('@') != std::string_view::npos)
        return FormatProblem{FormatProblem::Kind::AtInUserName, std::string(what), std::string(name)};
    if (name == kReservedOwnerName)
        return FormatProblem{FormatProblem::Kind::ReservedName, std::string(what), std::string(name)};
    return CheckMaxBytes(what, name, kMaxNameBytes);
}

Problem CheckGroupName(std::string_view group) {
    if (group == kReservedOwnerName)
        return FormatProblem{FormatProblem::Kind::ReservedName, "group", std::string(group)};
    return FirstOf({CheckTextField("group", group, ':'), CheckMaxBytes("group", group, kMaxNameBytes)});
}

Problem CheckAddress(std::string_view address) {
    return FirstOf({CheckTextField("address", address, '@'),
                    CheckMaxBytes("address", address, kMaxNameBytes)});
}

Problem CheckLine(std::string_view what, std::string_view line) {
    if (line.size() <= kMaxFormatLineBytes) return std::nullopt;
    FormatProblem problem{FormatProblem::Kind::LineTooLong, std::string(what), std::string()};
    problem.limit = kMaxFormatLineBytes;
    problem.actual = line.size();
    return problem;
}

Problem ParseUnsigned32(std::string_view what, std::string_view text, std::uint32_t& value) {
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (digits.empty()) return FormatProblem{FormatProblem::Kind::Empty, std::string(what), std::string(text)};
    std::uint64_t result = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || result > 0xFFFFFFFFull / 10)
            return FormatProblem{FormatProblem::Kind::NotANumber, std::string(what), std::string(text)};
        result = result * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (result > 0xFFFFFFFFull)
        return FormatProblem{FormatProblem::Kind::NotANumber, std::string(what), std::string(text)};
    value = static_cast<std::uint32_t>(result);
    return std::nullopt;
}

Problem CheckUserRecord(const UserRecord& record) {
    Problem password = CheckTextField("password", record.password, ':');
    if (password) password->value.clear();  // never quote a password back
    return FirstOf({CheckUserName(record.name), password, CheckGroupName(record.group),
                    CheckTextField("note", record.note, ':'),
                    CheckTextField("language", record.language, ':'),
                    CheckLine("user record", FormatUserRecord(record))});
}

Problem CheckMountLine(const MountLine& line) {
    return FirstOf({CheckTextField("physical path", line.physicalPath, '|'),
                    CheckTextField("virtual path", line.virtualPath, '|'),
                    CheckTextField("owner user", line.ownerUser, '|'),
                    CheckTextField("owner group", line.ownerGroup, '|'),
                    CheckTextField("permission digits", line.permissionDigits, '|'),
                    CheckLine("mount line", FormatMountLine(line))});
}

}  // namespace ftpd
