/*
 * Builds the host's fixed paths by appending to one root, which is read from the environment again
 * at each call, and finds the running program through /proc.
 */
#include "platform/SystemPaths.h"

#include <cstdlib>
#include <system_error>

namespace ftpd {

namespace fs = std::filesystem;

fs::path SystemRoot() {
    const char* value = std::getenv(kRootVariable);
    if (value == nullptr || *value == '\0') return "/";
    // "/srv/img/" stays so after normalising; the loop makes it "/srv/img" and its size test
    // spares "/".
    fs::path root = fs::absolute(value).lexically_normal();
    std::string text = root.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool SystemRootRelocated() { return SystemRoot() != "/"; }

fs::path WindowsDirectory() { return SystemRoot() / "etc"; }

fs::path RegistryFilePath() { return WindowsDirectory() / "taskkeeper" / "registry.reg"; }

fs::path UnitDirectory() { return WindowsDirectory() / "systemd" / "system"; }

fs::path UnitFilePath() { return UnitDirectory() / kUnitName; }

fs::path RunningProgramPath() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

}  // namespace ftpd
