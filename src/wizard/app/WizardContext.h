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
};

// The current working directory; empty when it cannot be read (it was removed).
std::filesystem::path CurrentDirectory();
// Ends the process at once: nothing is written, no window is closed first.
[[noreturn]] void ExitProcessNow(int status);

}  // namespace ftpd
