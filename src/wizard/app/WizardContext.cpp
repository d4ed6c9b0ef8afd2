/*
 * Supplies the functions a WizardContext starts with, which act on the real process, and works out
 * where the work folder came from. SettleWorkFolder reads and changes the folder through the
 * context, so functions replaced there are the ones it uses.
 */
#include "wizard/app/WizardContext.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "platform/HostAddresses.h"
#include "platform/ServerFolder.h"

namespace ftpd {

WizardContext::WizardContext(WizardState& wizardState, const ViewRegistry& viewRegistry)
    : state(wizardState),
      views(viewRegistry),
      hostAddresses(&HostIPv4Addresses),
      probePort([](std::uint32_t port) { return ProbePort(port); }),
      currentDirectory(&CurrentDirectory),
      exitProgram(&ExitProcessNow),
      changeDirectory(&ChangeDirectory) {}

FolderOrigin SettleWorkFolder(WizardContext& context) {
    const std::filesystem::path here = context.currentDirectory();
    // An empty path means the folder could not be read, so it is not examined.
    if (!here.empty() && LooksLikeServerFolder(here)) return FolderOrigin::Here;
    // Started from the menu, the folder is the home folder: the files belong with the server.
    if (const auto server = InstalledServerFolder(); server && context.changeDirectory(*server))
        return FolderOrigin::Service;
    // Also the answer when an installed server folder exists but cannot be entered; the current
    // folder then stays.
    return FolderOrigin::NoServer;
}

FolderOrigin RefreshFolderOrigin(FolderOrigin origin, const std::filesystem::path& folder) {
    if (origin != FolderOrigin::Here && origin != FolderOrigin::NoServer) return origin;
    return !folder.empty() && LooksLikeServerFolder(folder) ? FolderOrigin::Here
                                                             : FolderOrigin::NoServer;
}

bool ChangeDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error code a failure is reported instead of thrown.
    std::filesystem::current_path(folder, error);
    return !error;
}

std::filesystem::path CurrentDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : path;
}

void ExitProcessNow(int status) {
    // _exit skips the flushing of stdio streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace ftpd
