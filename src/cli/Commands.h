#pragma once
namespace CLI {
class App;
}

namespace ftpd::cli {

// Each adds one subcommand (with its own subcommands) to `app`. A command that does not go
// through throws a CommandError (cli/Errors.h).
void AddDesignCommand(CLI::App& app);
void AddCheckCommand(CLI::App& app);
void AddUserCommand(CLI::App& app);
void AddAllowCommand(CLI::App& app);
void AddVfsCommand(CLI::App& app);
// `apply` and `export-state`.
void AddApplyCommand(CLI::App& app);

}  // namespace ftpd::cli
