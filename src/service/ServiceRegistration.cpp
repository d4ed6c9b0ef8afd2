/*
 * Registers the service with systemd and removes it again, by writing or deleting a unit file and
 * running systemctl. The two public calls wrap Install and Uninstall, which report trouble by
 * throwing; the wrappers turn it into a result with a text for the user. No state is kept between
 * calls: whether the unit file exists decides if an install or an uninstall may go ahead. The
 * steps run in a fixed order, so that a failed enable can be undone and a failed disable leaves
 * the file in place.
 */
#include "service/ServiceRegistration.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "platform/ChildProcess.h"
#include "platform/SystemPaths.h"
#include "platform/SystemdNotify.h"
#include "service/UnitFile.h"

namespace ftpd {

namespace fs = std::filesystem;

namespace {

// The using line stands in the private part, but inherited constructors keep the access they have
// in the base, so the functions below can call them.
class RegistrationError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quoted(const fs::path& path) { return "\u201C" + path.string() + "\u201D"; }

// The reason ends up inside quotes in a longer sentence, so its own ending is stripped, in
// whatever order the characters come: "Access denied. \n" becomes "Access denied". An empty reason
// stays empty.
std::string CleanReason(std::string reason) {
    while (!reason.empty() &&
           (reason.back() == ' ' || reason.back() == '.' || reason.back() == '\n')) {
        reason.pop_back();
    }
    return reason;
}

// The last line systemctl wrote, which says why it failed.
std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The trim above has to come first: for "a\nb\n" it leaves "a\nb" and this finds the break
    // before "b", whereas the untrimmed text would give an empty last line.
    std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

// True when no running systemd manages the root in question, so systemctl may only edit files
// there.
bool Offline() { return SystemRootRelocated() || !SystemdIsInit(); }

void Systemctl(std::vector<std::string> arguments) {
    std::vector<std::string> command = {"systemctl"};
    if (Offline()) command.push_back("--root=" + SystemRoot().string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The text for error messages is built from the caller's arguments, so --root does not appear
    // in it.
    std::string shown = "systemctl";
    for (const std::string& argument : arguments) shown += " " + argument;

    SpawnRequest request;
    request.arguments = command;
    request.searchPath = true;
    ProgramRun run;
    try {
        run = RunProgram(request);
    } catch (const std::system_error& error) {
        throw RegistrationError("Cannot start systemctl: " +
                                std::string(std::strerror(error.code().value())));
    }
    if (run.status.Success()) return;
    std::string why = LastLine(run.output);
    // A systemctl that fails without a word still gets a reason, such as "ended with status 1".
    if (why.empty()) {
        why = run.status.signaled ? "ended by signal " + std::to_string(run.status.code)
                                  : "ended with status " + std::to_string(run.status.code);
    }
    throw RegistrationError(shown + " failed: " + why);
}

// Offline there is no running manager to reload, so this does nothing.
void Reload() {
    if (!Offline()) Systemctl({"daemon-reload"});
}

void Install(const fs::path& servicePath) {
    if (servicePath.empty()) throw RegistrationError("Cannot find the path of the running program");
    // Checked before anything is written, so a refused path leaves the disk as it was.
    if (!SystemdCanRun(servicePath.string())) {
        throw RegistrationError(
            "systemd cannot run a program whose path holds quotes, backslashes, "
            "control characters or bytes that are not UTF-8: " +
            Quoted(servicePath));
    }
    fs::path unit = UnitFilePath();
    std::error_code error;
    std::error_code ignored;  // a folder that cannot be made is reported below
    fs::create_directories(unit.parent_path(), ignored);
    // From the check to the write, so that two installs at once cannot both pass it.
    std::optional<FileLock> lock;
    try {
        lock.emplace(unit);
    } catch (const FileError& failure) {
        throw RegistrationError(failure.what());
    }
    // symlink_status looks at the link itself, so a unit that is a dangling symbolic link also
    // counts as installed and is not overwritten.
    if (fs::exists(fs::symlink_status(unit, error))) {
        // Say what that means and the way out, not only which file is in the way.
        throw RegistrationError("The service " + std::string(kServiceDisplayName) +
                                " is already installed (the unit " + Quoted(unit) +
                                " exists). To remove it, run as root: " +
                                Quoted(servicePath.string() + " -uninstall"));
    }
    fs::create_directories(unit.parent_path(), error);
    if (error) {
        throw RegistrationError("Cannot create the folder " + Quoted(unit.parent_path()) + ": " +
                                std::strerror(error.value()));
    }
    try {
        WriteFileAtomically(unit, UnitFileText(servicePath));
    } catch (const FileError& failure) {
        throw RegistrationError(failure.what());
    }
    // systemd reads units that only root can change; the umask must not decide that.
    ::chmod(unit.c_str(), 0644);
    try {
        Reload();
        Systemctl({"enable", kUnitName});
    } catch (...) {
        // Without this removal the next install would be refused as already installed. The error
        // code overload keeps a failed removal from throwing, so the rethrow below still carries
        // the first failure.
        fs::remove(unit, error);
        try {
            Reload();
        } catch (const RegistrationError&) {
            // The first failure is the one to report.
        }
        throw;
    }
}

void Uninstall() {
    fs::path unit = UnitFilePath();
    std::error_code error;
    if (!fs::exists(fs::symlink_status(unit, error))) {
        throw RegistrationError("The unit " + Quoted(unit) + " does not exist");
    }
    // Done while the unit file is still there for systemctl to look up. If it throws, the file
    // stays and the uninstall can be tried again.
    Systemctl({"disable", kUnitName});
    // remove also returns false, with no error, when the file has gone since the check; that
    // counts as removed.
    if (!fs::remove(unit, error) && error) {
        throw RegistrationError("Cannot remove " + Quoted(unit) + ": " +
                                std::strerror(error.value()));
    }
    Reload();
}

}  // namespace

std::string InstallFailureText(const std::string& reason) {
    return "Service \"" + std::string(kServiceDisplayName) + "\" failed to install with error: \"" +
           CleanReason(reason) + "\"";
}

std::string UninstallFailureText(const std::string& reason) {
    return "Service \"" + std::string(kServiceDisplayName) +
           "\" failed to uninstall with error: \"" + CleanReason(reason) + "\"";
}

RegistrationResult InstallService(const fs::path& servicePath) {
    try {
        Install(servicePath);
        return {true, "Service installed successfully"};
    } catch (const std::exception& error) {
        return {false, InstallFailureText(error.what())};
    }
}

RegistrationResult UninstallService() {
    try {
        Uninstall();
        return {true, "Service uninstalled successfully"};
    } catch (const std::exception& error) {
        return {false, UninstallFailureText(error.what())};
    }
}

}  // namespace ftpd
