#include "DataFiles.h"

#include <fnmatch.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace ftpd {

std::vector<std::filesystem::path> FindDataFiles(const std::filesystem::path& folder,
                                                 std::string_view pattern) {
    std::vector<std::filesystem::path> files;
    const std::string shellPattern(pattern);
    std::error_code error;
    // A folder that cannot be listed holds no data files, as an empty one.
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (::fnmatch(shellPattern.c_str(), name.c_str(), 0) != 0) continue;
        std::error_code statusError;
        if (!entry.is_regular_file(statusError)) continue;  // a link to a file counts
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.filename().native() < b.filename().native();
    });
    return files;
}

}  // namespace ftpd
