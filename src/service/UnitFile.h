#pragma once
#include <filesystem>
#include <string>

namespace ftpd {

// The seconds the service host gives its programs between SIGTERM and SIGKILL at a stop.
inline constexpr int kStopGraceSeconds = 5;

// The systemd unit that runs `servicePath` as the service "TaskKeeper": Type=notify, started
// without arguments, enabled for multi-user.target. SIGTERM reaches the service host alone
// (KillMode=mixed), so that it stops its programs itself; whatever is left when it has
// ended is killed by systemd.
std::string UnitFileText(const std::filesystem::path& servicePath);

// `path` as one quoted word of ExecStart=: "\" and """ escaped, "%" doubled (specifiers are
// expanded even in quotes), control bytes and bytes that are not UTF-8 as \xNN.
std::string QuoteForExecStart(const std::string& path);

}  // namespace ftpd
