#include "wizard/app/WizardContext.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "platform/HostAddresses.h"

namespace ftpd {

WizardContext::WizardContext(WizardState& wizardState, const ViewRegistry& viewRegistry)
    : state(wizardState),
      views(viewRegistry),
      hostAddresses(&HostIPv4Addresses),
      probePort([](std::uint32_t port) { return ProbePort(port); }),
      currentDirectory(&CurrentDirectory),
      exitProgram(&ExitProcessNow) {}

std::filesystem::path CurrentDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : path;
}

void ExitProcessNow(int status) {
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace ftpd
