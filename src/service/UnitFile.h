#pragma once
#include <filesystem>
#include <string>

namespace ftpd {

// The seconds the service host gives its programs between SIGTERM and SIGKILL at a stop.
inline constexpr int kStopGraceSeconds = 5;

// The systemd unit that runs `servicePath` as the service "TaskKeeper": Type=notify, started
// without arguments, enabled for multi-user.target. SIGTERM reaches the service host alone
// (KillMode=process): at a stop it terminates its programs itself, and during a system
// shutdown it leaves them to the system's own end (SIGTERM to every process, then SIGKILL)
// rather than have the unit's stop SIGKILL them at once.
std::string UnitFileText(const std::filesystem::path& servicePath);

// Whether systemd can run a program of that path: it refuses quotes, backslashes and
// control bytes in ExecStart's program, and unit files that are not UTF-8.
bool SystemdCanRun(const std::string& path);

// `path` as ExecStart's quoted program: in double quotes, "%" doubled (specifiers are
// expanded even in quotes). Only for paths SystemdCanRun.
std::string QuoteForExecStart(const std::string& path);

}  // namespace ftpd
