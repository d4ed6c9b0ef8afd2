#pragma once
#include <string>

namespace ftpd::cli {

struct ExportStateOptions {
    std::string definition;
    bool withPasswords = false;
};

// Prints the state file of the server `options.definition` describes, which `apply` takes
// back without a change. Throws CommandError when it cannot.
void RunExportState(const ExportStateOptions& options);

}  // namespace ftpd::cli
