#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/UniqueFd.h"

namespace ftpd {

struct SpawnRequest {
    std::vector<std::string> arguments;  // [0] names the program
    // Empty: the caller's own. A relative program path is made absolute first, so it means
    // the same file as it did before the change of folder.
    std::filesystem::path workingDirectory;
    bool searchPath = false;       // a program name without "/" is looked up in PATH
    bool newSession = false;       // detached from the caller's terminal and process group
    bool newProcessGroup = false;  // leads a process group of its own (see SignalGroup)
    // The child's limit on open files, when the caller's own was raised for itself.
    std::optional<rlimit> fileLimit;
    // The signals whose action the caller has changed, when it knows them: the child resets
    // only these to the default. Unset: the child looks at every signal.
    std::optional<sigset_t> changedSignals;
    char* const* environment = nullptr;  // nullptr: the caller's own
    int outputFd = -1;                   // standard output (and error) go here when >= 0
    int errorFd = -1;                    // standard error goes here when >= 0
};

struct ExitStatus {
    bool signaled = false;  // ended by signal `code`
    int code = 0;           // exit status or signal number
    bool Success() const { return !signaled && code == 0; }
};

// A started program, held by a pidfd from its start until it has been reaped, so that a
// signal can never reach another process that later gets the same PID. The child starts
// with no signal blocked, default signal actions and only descriptors 0, 1 and 2; no shell
// is involved.
class ChildProcess {
public:
    // Throws std::system_error with the reason when the program cannot be started (also a
    // missing program or working directory: the start is checked before this returns).
    // A StartPipeline of one: many programs in a row start faster through one of those.
    static ChildProcess Spawn(const SpawnRequest& request);

    ChildProcess(ChildProcess&&) noexcept = default;
    ChildProcess& operator=(ChildProcess&&) noexcept = default;
    ~ChildProcess() = default;

    pid_t pid() const { return pid_; }
    int pidfd() const { return pidfd_.get(); }  // readable once the program has ended
    bool reaped() const { return !pidfd_.valid(); }

    // False when the program has ended already (or was reaped).
    bool Signal(int signal);
    // For a program started with newProcessGroup: the signal to its whole group (what it
    // started in the background too), and to the program itself should it have left the
    // group. Only before the reap, while the PID, and so the group's ID, cannot be reused.
    bool SignalGroup(int signal);
    // The exit status once the program has ended (and then reaps it); nullopt while it runs.
    std::optional<ExitStatus> TryReap();
    // Waits for the end and reaps.
    ExitStatus Reap();

private:
    friend class StartPipeline;
    ChildProcess(pid_t pid, UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}
    std::optional<ExitStatus> Wait(int options);

    pid_t pid_ = -1;
    UniqueFd pidfd_;
};

// The signals whose action in this process is not the default now (ignored or handled),
// for SpawnRequest::changedSignals when many programs start meanwhile.
sigset_t ChangedSignalActions();

// Runs a program to its end and gives its status and what it wrote to standard output and
// standard error. Throws std::system_error when it cannot be started.
struct ProgramRun {
    ExitStatus status;
    std::string output;
};
ProgramRun RunProgram(const SpawnRequest& request);

}  // namespace ftpd
