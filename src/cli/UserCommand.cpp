#include "cli/Commands.h"

namespace ftpd::cli {

void AddUserCommand(CLI::App&, CommandContext&) {}

}  // namespace ftpd::cli
