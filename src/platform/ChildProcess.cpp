/*
 * Starts programs with posix_spawn and follows each through a pidfd until it is reaped. Spawn
 * turns the request into file actions, attributes and an argument list, starts the child and opens
 * its pidfd while the PID is still certain to be the child's. Signals are sent only while that
 * descriptor is held. Wait gives it up once the child has been reaped, and TryReap and Reap are
 * its non-blocking and blocking forms. RunProgram joins these steps with a pipe that collects the
 * output.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace ftpd {

namespace {

class SpawnAttributes {
public:
    // Blocked and ignored signals survive an exec, so both are reset here or the child would
    // inherit the caller's.
    SpawnAttributes(bool newSession, bool newProcessGroup) {
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
        sigset_t all;
        sigfillset(&all);
        // The actions of SIGKILL and SIGSTOP cannot be changed, so they are left out of the set.
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigdefault(&attr_, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (newSession) flags = static_cast<short>(flags | POSIX_SPAWN_SETSID);
        // A new session already makes the child leader of its own group, and a session leader may
        // not change its group.
        if (newProcessGroup && !newSession) {
            // Group 0 means a group whose ID is the child's own PID, which SignalGroup relies on.
            posix_spawnattr_setpgroup(&attr_, 0);
            flags = static_cast<short>(flags | POSIX_SPAWN_SETPGROUP);
        }
        posix_spawnattr_setflags(&attr_, flags);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Gives this process another limit on open files for as long as it lives, so that a child
// started meanwhile inherits that limit; the process opens no descriptor in that time.
class TemporaryFileLimit {
public:
    explicit TemporaryFileLimit(const std::optional<rlimit>& limit) {
        if (!limit || ::getrlimit(RLIMIT_NOFILE, &saved_) != 0) return;
        changed_ = ::setrlimit(RLIMIT_NOFILE, &*limit) == 0;
    }
    ~TemporaryFileLimit() {
        if (changed_) ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    TemporaryFileLimit(const TemporaryFileLimit&) = delete;
    TemporaryFileLimit& operator=(const TemporaryFileLimit&) = delete;

private:
    rlimit saved_{};
    bool changed_ = false;
};

// Called through syscall(2): glibc 2.36 declares its wrappers without C linkage.
int OpenPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

int SendSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

[[noreturn]] void Throw(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

ChildProcess ChildProcess::Spawn(const SpawnRequest& request) {
    if (request.arguments.empty() || request.arguments.front().empty()) {
        Throw(ENOENT, "no program named");
    }
    const std::string& program = request.arguments.front();
    bool lookUp = request.searchPath && program.find('/') == std::string::npos;
    // Resolved against the caller's folder now, because the child changes folder before it runs
    // the program.
    std::string file = lookUp ? program : std::filesystem::absolute(program).string();

    // The child carries these actions out in the order they are added. The copies to 1 and 2 must
    // come before the closing of everything from 3 up, which also closes their sources.
    FileActions actions;
    if (request.outputFd >= 0) {
        posix_spawn_file_actions_adddup2(actions.get(), request.outputFd, STDOUT_FILENO);
        if (request.errorFd < 0)
            posix_spawn_file_actions_adddup2(actions.get(), request.outputFd, STDERR_FILENO);
    }
    if (request.errorFd >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), request.errorFd, STDERR_FILENO);
    if (!request.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(actions.get(), request.workingDirectory.c_str());
    }
    // Descriptors the caller inherited without close-on-exec stay out of the child too.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    SpawnAttributes attributes(request.newSession, request.newProcessGroup);

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 1);
    for (const std::string& argument : request.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char* const* envp = request.environment != nullptr ? request.environment : environ;

    pid_t pid = -1;
    int error = 0;
    {
        // The block ends right after the start, so the caller's own limit is back before anything
        // else is opened.
        TemporaryFileLimit childLimit(request.fileLimit);
        error = lookUp ? posix_spawnp(&pid, file.c_str(), actions.get(), attributes.get(),
                                      argv.data(), envp)
                       : posix_spawn(&pid, file.c_str(), actions.get(), attributes.get(),
                                     argv.data(), envp);
    }
    // posix_spawn returns its error number instead of setting errno.
    if (error != 0) Throw(error, "cannot start " + program);

    // The child is not reaped yet, so its PID cannot have been reused.
    UniqueFd pidfd(OpenPidfd(pid));
    if (!pidfd) {
        // Saved first, since kill and waitpid may overwrite errno.
        int openError = errno;
        ::kill(pid, SIGKILL);
        // Reaped here because no ChildProcess will exist to do it, and the child would stay a
        // zombie.
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        Throw(openError, "cannot hold " + program);
    }
    return ChildProcess(pid, std::move(pidfd));
}

bool ChildProcess::Signal(int signal) {
    if (!pidfd_) return false;
    return SendSignal(pidfd_.get(), signal) == 0;
}

bool ChildProcess::SignalGroup(int signal) {
    if (!pidfd_) return false;
    bool reached = false;
    // A program still in its group is reached by the group signal below; signalling it here as
    // well would deliver the signal twice.
    if (::getpgid(pid_) != pid_) reached = SendSignal(pidfd_.get(), signal) == 0;
    // A negative PID addresses the group. kill stands first so that it runs even when the program
    // was already reached.
    return ::kill(-pid_, signal) == 0 || reached;
}

std::optional<ExitStatus> ChildProcess::Wait(int options) {
    // The status is not stored: only the call that reaps returns the real one, and later calls get
    // a default ExitStatus.
    if (!pidfd_) return ExitStatus{};
    // Zeroed, so si_pid is 0 unless waitid reports an ended child.
    siginfo_t info{};
    for (;;) {
        if (::waitid(P_PIDFD, static_cast<id_t>(pidfd_.get()), &info, WEXITED | options) == 0)
            break;
        if (errno == EINTR) continue;
        // ECHILD: someone else reaped it; it has ended all the same.
        pidfd_.reset();
        return ExitStatus{};
    }
    if (info.si_pid == 0) return std::nullopt;  // still running (WNOHANG)
    pidfd_.reset();
    ExitStatus status;
    // exit(3) gives signaled false and code 3; death by SIGKILL gives signaled true and code 9.
    status.signaled = info.si_code != CLD_EXITED;
    status.code = info.si_status;
    return status;
}

std::optional<ExitStatus> ChildProcess::TryReap() { return Wait(WNOHANG); }

// Without WNOHANG, Wait blocks until the end and never returns nullopt.
ExitStatus ChildProcess::Reap() { return *Wait(0); }

ProgramRun RunProgram(const SpawnRequest& request) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) Throw(errno, "cannot make a pipe");
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    // A copy, so the caller's request keeps its outputFd. If errorFd is set, standard error goes
    // there and not into `output`.
    SpawnRequest withPipe = request;
    withPipe.outputFd = writeEnd.get();
    ChildProcess child = ChildProcess::Spawn(withPipe);
    // While this process holds a write end, the read loop would never see the end of the output.
    writeEnd.reset();
    ProgramRun run;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    // Reaping comes after reading: a child that fills the pipe blocks until someone reads, and
    // waiting for it first would never end.
    run.status = child.Reap();
    return run;
}

}  // namespace ftpd
