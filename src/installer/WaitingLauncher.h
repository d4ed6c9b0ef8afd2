#pragma once
#include <optional>

#include "installer/InstallerModel.h"
#include "platform/ChildProcess.h"

namespace ftpd {

// Runs `service -install` to its end, its answer going to this program's own standard output
// and error: for an install run from a script, whose outcome is the service host's.
class WaitingLauncher : public ServiceLauncher {
public:
    std::string StartDetached(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments,
                              const std::filesystem::path& workingDirectory) override;

    // How the program ended; nullopt when it was not started.
    const std::optional<ExitStatus>& status() const { return status_; }

private:
    std::optional<ExitStatus> status_;
};

}  // namespace ftpd
