#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "models/WizardState.h"
#include "platform/PortProbe.h"

namespace ftpd {

class ViewRegistry;

// Where the folder the wizard works in came from (shown on the welcome screen).
enum class FolderOrigin {
    Here,      // the folder it was started in holds the FTP server's files
    Service,   // the installed service's server folder, the start folder holding none
    NoServer,  // nothing found: the start folder, until the user chooses another
    Chosen,    // chosen by the user on the welcome screen
};

// What every page and dialog is handed: the run's shared state, the registry of views, and
// the few outside things a test replaces (host addresses, the port check, the current
// folder, the process exit).
struct WizardContext {
    WizardContext(WizardState& wizardState, const ViewRegistry& viewRegistry);

    WizardState& state;
    const ViewRegistry& views;
    std::function<std::vector<std::string>()> hostAddresses;
    std::function<PortStatus(std::uint32_t)> probePort;
    std::function<std::filesystem::path()> currentDirectory;
    // Cancel on pages 2 to 4: the process ends at once with this status, writing nothing.
    std::function<void(int)> exitProgram;
    // Makes `folder` the current folder; false when it cannot be entered.
    std::function<bool(const std::filesystem::path&)> changeDirectory;
    FolderOrigin folderOrigin = FolderOrigin::Here;
};

// At start: when the current folder holds no FTP server files, moves to the installed
// service's server folder if there is one. Returns where the folder came from.
FolderOrigin SettleWorkFolder(WizardContext& context);

// After an action: the folder may now hold the files the action wrote, or no longer hold
// any. A folder the user or the service named stays so named.
FolderOrigin RefreshFolderOrigin(FolderOrigin origin, const std::filesystem::path& folder);

// The current working directory; empty when it cannot be read (it was removed).
std::filesystem::path CurrentDirectory();
bool ChangeDirectory(const std::filesystem::path& folder);
// Ends the process at once: nothing is written, no window is closed first.
[[noreturn]] void ExitProcessNow(int status);

}  // namespace ftpd
