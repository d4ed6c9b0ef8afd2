#pragma once
#include <filesystem>
#include <string>

namespace ftpd {

inline constexpr const char* kServiceDisplayName = "TaskKeeper";

// What an install or uninstall came to, in the words shown to the user.
struct RegistrationResult {
    bool succeeded = false;
    std::string text;
};

// Writes the unit for `servicePath` (the running `service`) and enables it with systemctl:
// offline with --root when systemd is not the running init or TASKKEEPER_ROOT is set, else
// after a daemon-reload. Fails when the unit exists already; a failed enable removes the
// unit again.
RegistrationResult InstallService(const std::filesystem::path& servicePath);

// Disables the unit and removes it, without stopping the service: a running service goes
// on until it is stopped.
RegistrationResult UninstallService();

// "Service "TaskKeeper" failed to install with error: "<reason>"", the reason with
// trailing blanks and full stops removed.
std::string InstallFailureText(const std::string& reason);
std::string UninstallFailureText(const std::string& reason);

}  // namespace ftpd
