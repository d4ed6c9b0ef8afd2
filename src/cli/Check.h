#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ftpd::cli {

// One thing the FTP server would trip on.
struct Finding {
    std::string file;     // as named by the command line or the definition file
    int line = 0;         // 1-based line of the file; 0 when it concerns the whole file
    std::string code;     // stable identifier for scripts, e.g. "missing-key"
    std::string message;  // in the user's language
    // The server accepts it, but it is most likely not what was meant: reported, yet the
    // check still passes.
    bool warning = false;
};

// Reads the definition file and the three files it names (relative names are taken from
// the definition file's folder) and reports every finding, file by file in that order.
std::vector<Finding> CheckServer(const std::filesystem::path& definitionFile);

}  // namespace ftpd::cli
