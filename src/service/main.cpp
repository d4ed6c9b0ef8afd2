/*
 * Runs the program in one of two ways: with a registering switch it installs or uninstalls the
 * service and reports the result, otherwise it hands a TTaskKeeper to RunAsService.
 */
#include <string_view>
#include <vector>

#include "platform/Journal.h"
#include "platform/SystemPaths.h"
#include "platform/SystemdNotify.h"
#include "service/ResultReport.h"
#include "service/ServiceRegistration.h"
#include "service/ServiceRunner.h"
#include "service/Switches.h"
#include "service/TTaskKeeper.h"

int main(int argc, char** argv) {
    using namespace ftpd;
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    Switches switches = ParseSwitches(arguments);
    // Registration comes before the systemd check, because it is run by hand, where NOTIFY_SOCKET
    // is normally not set.
    if (switches.Registering()) {
        RegistrationResult result =
            switches.install ? InstallService(RunningProgramPath()) : UninstallService();
        ReportResult(result.succeeded, result.text, switches.silent);
        return result.succeeded ? 0 : 1;
    }
    if (!StartedBySystemd()) {
        SystemLogError(
            "The service TaskKeeper can only be started by systemd (NOTIFY_SOCKET is not set); "
            "register it with -install");
        return 1;
    }
    TTaskKeeper keeper;
    return RunAsService(keeper);
}
