#include "cli/Commands.h"

namespace ftpd::cli {

void AddAllowCommand(CLI::App&, CommandContext&) {}

}  // namespace ftpd::cli
