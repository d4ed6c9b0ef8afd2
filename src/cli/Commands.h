#pragma once
#include <string_view>
namespace CLI {
class App;
}

namespace ftpd::cli {

// Each adds one subcommand (with its own subcommands) to `app`. A command that does not go
// through throws a CommandError (cli/Errors.h).
void AddDesignCommand(CLI::App& app);
void AddCheckCommand(CLI::App& app);
// `only`: just that subcommand of `user`, for a caller that runs no other.
void AddUserCommand(CLI::App& app, std::string_view only = {});
void AddAllowCommand(CLI::App& app);
void AddVfsCommand(CLI::App& app);
// `apply` and `export-state`.
void AddApplyCommand(CLI::App& app);

}  // namespace ftpd::cli
