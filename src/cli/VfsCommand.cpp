#include "cli/Commands.h"

namespace ftpd::cli {

void AddVfsCommand(CLI::App&, CommandContext&) {}

}  // namespace ftpd::cli
