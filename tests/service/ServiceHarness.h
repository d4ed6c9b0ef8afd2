#pragma once
// Plays systemd's side for the service host: a root of its own (TASKKEEPER_ROOT), a
// notification socket, the registry file and the list file, and the real `service` program.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/ChildProcess.h"
#include "platform/UniqueFd.h"

namespace ftpd::test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline const fs::path kServiceProgram = FTPD_SERVICE_BIN;
inline const fs::path kProbeProgram = FTPD_PROBE_BIN;

// What a stand-in program reported at its start.
struct ProbeReport {
    pid_t pid = 0;
    std::string cwd;
    std::vector<std::string> arguments;  // argv, [0] included
    std::vector<int> fds;
    bool terminated = false;  // it received SIGTERM and ended
};

// The service host's open descriptors, by what they are.
struct DescriptorCount {
    int total = 0;
    int pidfds = 0;
};

void WriteFile(const fs::path& path, const std::string& bytes);
std::string ReadFile(const fs::path& path);
// The registry file holding only INIPath = `value` as a string.
std::string RegistryWithIniPath(const std::string& value);

class ServiceHarness {
public:
    ServiceHarness();
    ~ServiceHarness();

    const fs::path& root() const { return folder_.path(); }
    fs::path listPath() const { return root() / "etc" / "ftpharborservice.ini"; }
    fs::path registryPath() const { return root() / "etc" / "taskkeeper" / "registry.reg"; }
    // root()/bin holds links named ftpharbor, quick, stubborn, failing and forker to the
    // stand-in program.
    fs::path bin() const { return root() / "bin"; }

    void WriteRegistry(const std::string& text);
    // The list file and INIPath naming it.
    void WriteList(const std::string& bytes);

    // Starts `service` with no switch; `notify`: with NOTIFY_SOCKET; `fileLimit` ("1024" or
    // "1024:4096"): through `prlimit --nofile=`, as systemd limits a service.
    void Start(bool notify = true, const std::string& fileLimit = {});
    pid_t pid() const { return service_->pid(); }

    // The next notification, or nullopt after `timeout`. Checks it came from the service.
    // Progress reports of the start (EXTEND_TIMEOUT_USEC=...) are kept aside in progress().
    std::optional<std::string> Receive(std::chrono::milliseconds timeout = 10s);
    const std::vector<std::string>& progress() const { return progress_; }
    // The next notification, whatever it is.
    std::optional<std::string> ReceiveAny(std::chrono::milliseconds timeout = 10s);
    // Sends SIGTERM and gives the exit status (nullopt if it did not end within `timeout`).
    std::optional<ExitStatus> Stop(std::chrono::milliseconds timeout = 20s);
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds timeout = 20s);
    // What the service wrote to standard output and standard error.
    std::string Output() const;

    // Waits until `count` stand-ins have reported their start; gives them by PID order.
    std::vector<ProbeReport> WaitForProbes(std::size_t count,
                                           std::chrono::milliseconds timeout = 10s);
    std::vector<ProbeReport> Probes() const;
    // The children that "forker" stand-ins left in the background.
    std::vector<pid_t> BackgroundProbes() const;
    DescriptorCount Descriptors() const;
    // Children of the service host that have ended but are not reaped.
    std::vector<pid_t> Zombies() const;

private:
    TempFolder folder_{"tk"};  // short, for the socket path
    UniqueFd notify_;
    UniqueFd output_;
    std::optional<ChildProcess> service_;
    std::vector<std::string> environment_;
    std::vector<char*> environmentPointers_;
    std::vector<std::string> progress_;
};

// Waits until no process of that PID is left, reaping it if it came to this process (the
// harness adopts what the service host leaves behind). False after `timeout`.
bool WaitUntilGone(pid_t pid, std::chrono::milliseconds timeout = 10s);

// The processes whose parent is `parent` (only those ended but not reaped, if asked).
std::vector<pid_t> ChildrenOf(pid_t parent, bool zombiesOnly = false);

// Whether a process of that PID exists (running or not yet reaped by anyone).
bool ProcessExists(pid_t pid);

}  // namespace ftpd::test
