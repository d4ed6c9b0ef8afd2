#pragma once
#include <filesystem>
#include <string>

namespace ftpd {

// The seconds the service host gives its programs between SIGTERM and SIGKILL at a stop.
inline constexpr int kStopGraceSeconds = 5;

// The systemd unit that runs `servicePath` as the service "TaskKeeper": Type=notify, started
// without arguments, after the network is up (an FTP server bound to one address fails
// without it), enabled for multi-user.target. KillMode=mixed: SIGTERM reaches the service
// host alone, which stops its programs' process groups itself; once it has ended, systemd
// kills whatever is left in the service's control group (a program that left its group).
// During a system shutdown the host leaves the programs alone and ends at once, and
// systemd's kill of the control group ends them.
std::string UnitFileText(const std::filesystem::path& servicePath);

// Whether systemd can run a program of that path: it refuses quotes, backslashes and
// control bytes in ExecStart's program, and unit files that are not UTF-8.
bool SystemdCanRun(const std::string& path);

// `path` as ExecStart's quoted program: in double quotes, "%" doubled (specifiers are
// expanded even in quotes). Only for paths SystemdCanRun.
std::string QuoteForExecStart(const std::string& path);

}  // namespace ftpd
