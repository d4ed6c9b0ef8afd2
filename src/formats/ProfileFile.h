#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ftpd {

// The profile-file update rules, applied to bytes: a missing section is appended; a key
// present in the section has its value replaced in place; a key not yet present goes to
// the end of its section; section and key names match ignoring ASCII letter case; every
// other line is kept byte for byte. New lines end with CR LF.
std::string UpdateProfileText(std::string_view text, std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& keys);

// Applies UpdateProfileText to a file (a missing file is created) and writes it atomically,
// holding the file's lock from the read to the write. Where the folder refuses the
// temporary file but the file may be written, the file is rewritten in place.
// Throws FileError naming the file.
void WriteProfileStrings(const std::filesystem::path& path, std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& keys);

// The value of a key, or nullopt-like empty with found=false. For readers such as checks.
struct ProfileValue {
    bool found = false;
    std::string value;
    int lineNumber = 0;  // 1-based line of the key in the file
};
ProfileValue ReadProfileString(std::string_view text, std::string_view section,
                               std::string_view key);

}  // namespace ftpd
