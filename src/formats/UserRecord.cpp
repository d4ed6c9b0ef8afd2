/*
 * Turns users-file lines into records and back. FormatUserRecord writes the fields in a fixed
 * order, and ParseUserRecord splits a line into views and reads them by the same positions, so the
 * two must change together. SummariseUserRecord, UserNameOf and GroupNamesOf take just a few
 * fields from a line. Reading does not fail: absent fields keep their defaults, and odd numbers
 * are cut or clamped by ReadLeadingInteger and ToUnsigned32.
 */
#include "UserRecord.h"

#include <charconv>
#include <limits>
#include <unordered_set>

#include "LineList.h"

namespace ftpd {
namespace {

constexpr char kSeparator = ':';

// The result has at least one element, even for an empty line, so f[0] needs no check. A separator
// at the end adds an empty last field. The views point into `line`.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t at = line.find(kSeparator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return fields;
        line.remove_prefix(at + 1);
    }
}

// Values the writer produces ("%d" or "%u" of 32 bits) come back unchanged; anything
// beyond is held at the nearest of them.
std::uint32_t ToUnsigned32(std::int64_t value) {
    // The range joins those of "%d" and "%u", since limits are written signed and counters
    // unsigned. 3000000000 written as a limit is -1294967296, and the cast below brings back
    // 3000000000.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::uint32_t>::max();
    value = value < lowest ? lowest : value > highest ? highest : value;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
}

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string FormatUserRecord(const UserRecord& r) {
    std::string line;
    line.reserve(r.name.size() + r.password.size() + r.group.size() + r.note.size() + 80);
    auto field = [&line](std::string_view text) {
        line += text;
        line += kSeparator;
    };
    // Numbers go straight into the line, as std::to_string writes them: a string made for
    // each was a tenth of the work of an import's rows.
    auto number = [&line](auto value) {
        // digits10 is one less than the longest number needs; the other two places hold a sign and
        // a spare. to_chars therefore cannot run out of room, and its error code is not looked at.
        char digits[std::numeric_limits<decltype(value)>::digits10 + 3];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        line.append(digits, written.ptr);
        line += kSeparator;
    };
    // A limit whose flag is off is written as 0; a value above 2147483647 as "%d" shows it.
    auto limit = [&number](bool on, std::uint32_t value) {
        // A limit that is on with value 0 gives the same "0" and reads back as off.
        number(on ? static_cast<std::int32_t>(value) : 0);
    };
    field(r.name);
    number(r.level);
    field(r.password);
    field(r.group);
    field(r.accountAllowed ? "1" : "0");
    limit(r.downloadLimitOn, r.downloadLimit);
    limit(r.uploadLimitOn, r.uploadLimit);
    limit(r.ratioOn, r.ratio);
    limit(r.maxLoginsOn, r.maxLogins);
    field(r.ipCheckingDisabled ? "1" : "0");
    number(r.downloaded);
    number(r.uploaded);
    field(r.note);
    // No separator follows the last field: 13 separators make 14 fields.
    line += r.language;
    return line;
}

int LevelOfField(std::string_view field) {
    // Exactly one character counts, so "02", " 1" and an empty field all give kNoLevel.
    return field.size() == 1 && field[0] >= '0' && field[0] <= '3' ? field[0] - '0' : kNoLevel;
}

UserRecordSummary SummariseUserRecord(std::string_view line) {
    UserRecordSummary summary;
    // Fields 0 to 4, each up to the next separator; a field the line lacks keeps its default.
    std::size_t at = line.find(kSeparator);
    summary.name = line.substr(0, at);
    // The scan ends with field 4, so the rest of a long line is not searched.
    for (int field = 1; field <= 4 && at != std::string_view::npos; ++field) {
        const std::size_t begin = at + 1;
        at = line.find(kSeparator, begin);
        const std::string_view text =
            line.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin);
        if (field == 1) summary.level = LevelOfField(text);
        if (field == 3) summary.group = text;
        if (field == 4) summary.accountAllowed = text != "0";
    }
    return summary;
}

UserRecord ParseUserRecord(std::string_view line, int* fieldCount) {
    std::vector<std::string_view> f = SplitFields(line);
    if (fieldCount) *fieldCount = static_cast<int>(f.size());
    // A field the line lacks leaves its default.
    auto has = [&f](std::size_t n) { return n < f.size(); };
    UserRecord r;
    r.name = std::string(f[0]);
    if (has(1)) r.level = LevelOfField(f[1]);
    if (has(2)) r.password = std::string(f[2]);
    if (has(3)) r.group = std::string(f[3]);
    if (has(4)) r.accountAllowed = f[4] != "0";
    auto limit = [&](std::size_t n, bool& on, std::uint32_t& value) {
        if (!has(n)) return;
        // The text decides, not the number: "00" or an empty field turns the limit on with value
        // 0.
        on = f[n] != "0";
        value = on ? ToUnsigned32(ReadLeadingInteger(f[n])) : 0;
    };
    limit(5, r.downloadLimitOn, r.downloadLimit);
    limit(6, r.uploadLimitOn, r.uploadLimit);
    limit(7, r.ratioOn, r.ratio);
    limit(8, r.maxLoginsOn, r.maxLogins);
    if (has(9)) r.ipCheckingDisabled = f[9] != "0";
    if (has(10)) r.downloaded = ToUnsigned32(ReadLeadingInteger(f[10]));
    if (has(11)) r.uploaded = ToUnsigned32(ReadLeadingInteger(f[11]));
    if (has(12)) r.note = std::string(f[12]);
    if (has(13)) {
        std::string_view code = f[13];
        bool known = code == "default" || code == "eng" || code == "cht" || code == "jpn";
        // An unknown code becomes empty, so writing the record again drops it.
        r.language = known ? std::string(code) : std::string();
    }
    return r;
}

std::string UserNameOf(std::string_view line) {
    return std::string(line.substr(0, line.find(kSeparator)));
}

std::vector<std::string> GroupNamesOf(const LineList& userLines) {
    std::vector<std::string> groups;
    std::unordered_set<std::string_view> seen;
    for (std::string_view line : userLines) {
        std::vector<std::string_view> f = SplitFields(line);
        if (f.size() < 4) continue;  // no group field
        // insert reports false for a name already seen, which keeps first-appearance order. An
        // empty group field counts as a name too.
        if (seen.insert(f[3]).second) groups.emplace_back(f[3]);
    }
    return groups;
}

std::int64_t ReadLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Below this ceiling, ten times the value plus 9 still fits 64 bits. Later digits are skipped:
    // twenty nines give eighteen, still far beyond 32 bits, so ToUnsigned32 clamps the result.
    constexpr std::int64_t ceiling = std::numeric_limits<std::int64_t>::max() / 10 - 10;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < ceiling) value = value * 10 + (text[i] - '0');  // saturates, no overflow
    }
    return negative ? -value : value;
}

}  // namespace ftpd
