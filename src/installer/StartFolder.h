#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ftpd {

// The FTP server's folder for this run, the one whose ftpharbor the list file will name:
// the first command-line argument when there is one; else the installer's own folder when
// ftpharbor sits in it (the installer placed in the server's folder); else nullopt, and the
// window asks with a folder chooser (the installer started from the menu of the package).
std::optional<std::filesystem::path> ServerFolderFromStart(
    const std::vector<std::string>& arguments, const std::filesystem::path& installerFolder);

// Whether this run may write the system's files: run by root, or working on a relocated
// system root (TASKKEEPER_ROOT), where no system file is touched.
bool MayInstall();

// How to start the installer as root on the same folder: through pkexec where it is
// installed (it asks for the password in a window), else through sudo in a terminal.
std::string RootCommand(const std::filesystem::path& installer,
                        const std::filesystem::path& serverFolder,
                        const std::optional<std::filesystem::path>& pkexec);

// pkexec on the PATH, if any.
std::optional<std::filesystem::path> FindPkexec();

}  // namespace ftpd
