#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ftpd {

// `TaskKeeperMng --install FOLDER`: the install of the window's Install button without a
// display, for scripts and configuration management. The same InstallerModel writes the
// program list file and INIPath; `service -install` then runs to its end and answers on
// the console. Every message goes to standard error, the service host's own success line
// to standard output.

// Whether the command line asks for it (its first argument is --install).
bool AsksForInstallCommand(const std::vector<std::string>& arguments);

// Runs it; the program's exit status: 0 installed, 1 failed, 2 wrong use.
int RunInstallCommand(const std::filesystem::path& installerFolder,
                      const std::vector<std::string>& arguments);

}  // namespace ftpd
