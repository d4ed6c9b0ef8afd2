#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd {

class LineList;

inline constexpr int kNoLevel = 4;  // 0 root, 1 super, 2 normal, 3 guest, 4 none chosen

// One line of the users file: 14 fields separated by ":", as the dialog shows them.
// A limit whose flag is off is written as 0.
struct UserRecord {
    std::string name;
    int level = kNoLevel;
    std::string password;
    std::string group;
    bool accountAllowed = true;
    bool downloadLimitOn = false;
    std::uint32_t downloadLimit = 0;
    bool uploadLimitOn = false;
    std::uint32_t uploadLimit = 0;
    bool ratioOn = false;
    std::uint32_t ratio = 0;
    bool maxLoginsOn = false;
    std::uint32_t maxLogins = 0;
    bool ipCheckingDisabled = false;
    std::uint32_t downloaded = 0;
    std::uint32_t uploaded = 0;
    std::string note;
    std::string language;  // "default", "eng", "cht", "jpn" or empty (none chosen)

    bool operator==(const UserRecord&) const = default;
};

// "%s:%d:%s:%s:%d:%d:%d:%d:%d:%d:%u:%u:%s:%s". Does not check what the format can hold;
// see FormatLimits.h.
std::string FormatUserRecord(const UserRecord& record);

// Reads a record by the users file's rules (levels, on/off fields, limits, counters,
// language codes). `fieldCount`, when given, receives the number of fields of the line.
UserRecord ParseUserRecord(std::string_view line, int* fieldCount = nullptr);

// A record's level field read as ParseUserRecord reads it: "0" to "3", else kNoLevel.
int LevelOfField(std::string_view field);

// The fields of a record that a list of users shows, read by ParseUserRecord's rules
// without copying them; valid while the line is.
struct UserRecordSummary {
    std::string_view name;
    int level = kNoLevel;
    std::string_view group;
    bool accountAllowed = true;
};
UserRecordSummary SummariseUserRecord(std::string_view line);

// Field 0 of a record line.
std::string UserNameOf(std::string_view line);

// The distinct group names (field 3) of all records, byte for byte, in list order.
std::vector<std::string> GroupNamesOf(const LineList& userLines);

// Decimal text as a C reader takes it: optional blanks and sign, then the leading digits.
std::int64_t ReadLeadingInteger(std::string_view text);

}  // namespace ftpd
