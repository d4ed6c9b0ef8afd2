/*
 * Parses a users-file line, first completing one that has too few fields from the text of a
 * default record.
 */
#include "cli/UserCsvColumns.h"

#include <string>

namespace ftpd::cli {

UserRecord ParsePadded(std::string_view line) {
    const std::string defaults = FormatUserRecord(UserRecord{});
    std::size_t fields = 1;
    for (char c : line)
        if (c == ':') ++fields;
    if (fields >= kColumns.size()) return ParseUserRecord(line);
    std::size_t at = 0;
    // Skips one colon of the defaults for each field the line has: "bob:2" has two, so the
    // defaults are appended from their third field on.
    for (std::size_t i = 0; i < fields; ++i) at = defaults.find(':', at) + 1;
    std::string padded(line);
    padded += ':';
    padded.append(defaults, at, std::string::npos);
    return ParseUserRecord(padded);
}

}  // namespace ftpd::cli
