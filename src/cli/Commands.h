#pragma once
namespace CLI {
class App;
}

namespace ftpd::cli {

// What a command leaves for main(): its exit status.
struct CommandContext {
    int status = 0;
};

// Each adds one subcommand (with its own subcommands) to `app`.
void AddDesignCommand(CLI::App& app, CommandContext& context);
void AddCheckCommand(CLI::App& app, CommandContext& context);
void AddUserCommand(CLI::App& app, CommandContext& context);
void AddAllowCommand(CLI::App& app, CommandContext& context);
void AddVfsCommand(CLI::App& app, CommandContext& context);
// `apply` and `export-state`.
void AddApplyCommand(CLI::App& app, CommandContext& context);

}  // namespace ftpd::cli
