#include "cli/Commands.h"

namespace ftpd::cli {

void AddDesignCommand(CLI::App&, CommandContext&) {}

}  // namespace ftpd::cli
