#pragma once
// `user import`: users added or replaced from CSV by the rules of Add user.
#include <optional>
#include <string>

namespace ftpd::cli {

struct ImportOptions {
    std::optional<std::string> usersFile;
    std::string input;
    bool dryRun = false;
    bool allowEmptyPassword = false;
};

// Every row by Add user's rules; the file is written once, after the last row, so that a
// bad row leaves it as it was. Throws CommandError.
void RunImport(const ImportOptions& options);

}  // namespace ftpd::cli
