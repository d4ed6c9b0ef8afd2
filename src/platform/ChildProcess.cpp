#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

extern char** environ;

namespace ftpd {

namespace {

// Room for the child's few calls between its start and its exec.
constexpr std::size_t kChildStackBytes = 64 * 1024;

// Everything the child reads between its start and its exec, prepared beforehand: the
// child shares this process's memory and descriptor table until then, so it allocates
// nothing and changes nothing here but `error`.
struct ChildPlan {
    std::vector<const char*> files;  // to execute, tried in order (the PATH search)
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* workingDirectory = nullptr;
    int outputFd = -1;
    int errorFd = -1;
    bool newSession = false;
    bool newProcessGroup = false;
    const rlimit* fileLimit = nullptr;
    const sigset_t* changedSignals = nullptr;
    int error = 0;  // set by the child when its start fails
};

// The child's functions run on a stack AddressSanitizer does not know (it would warn, in
// the child's standard error, at the noreturn _exit), so they are not instrumented.
#define FTPD_CHILD_CODE [[gnu::no_sanitize_address]]

FTPD_CHILD_CODE bool Redirect(int from, int to) {
    if (from != to) return ::dup2(from, to) == to;
    return ::fcntl(to, F_SETFD, 0) == 0;  // dup2 onto itself would keep close-on-exec
}

// The child's first descriptors are this process's own (CLONE_FILES): it takes a table of
// its own holding only 0, 1 and 2 (with the redirections), so that nothing here changes.
FTPD_CHILD_CODE bool TakeOwnDescriptors(const ChildPlan& plan) {
    if (plan.outputFd < 0 && plan.errorFd < 0)
        return ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_UNSHARE) == 0;
    if (::unshare(CLONE_FILES) != 0) return false;
    if (plan.outputFd >= 0) {
        if (!Redirect(plan.outputFd, STDOUT_FILENO)) return false;
        if (plan.errorFd < 0 && !Redirect(plan.outputFd, STDERR_FILENO)) return false;
    }
    if (plan.errorFd >= 0 && !Redirect(plan.errorFd, STDERR_FILENO)) return false;
    return ::close_range(STDERR_FILENO + 1, ~0U, 0) == 0;
}

// Default actions for the signals this process changed (all of them when not known):
// an ignored signal would stay ignored across the exec.
FTPD_CHILD_CODE void ResetSignalActions(const sigset_t* changed) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        if (changed != nullptr) {
            if (sigismember(changed, signal) != 1) continue;
        } else {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_DFL)
                continue;
        }
        ::sigaction(signal, &byDefault, nullptr);
    }
}

[[noreturn]] FTPD_CHILD_CODE void ChildFailed(ChildPlan& plan) {
    plan.error = errno;
    ::_exit(127);
}

// The child: runs on its own stack in this process's memory, with every signal blocked,
// while the caller waits (CLONE_VFORK) for its exec or its end.
FTPD_CHILD_CODE int StartChild(void* argument) {
    ChildPlan& plan = *static_cast<ChildPlan*>(argument);
    if (!TakeOwnDescriptors(plan)) ChildFailed(plan);
    ResetSignalActions(plan.changedSignals);
    if (plan.newSession) {
        if (::setsid() < 0) ChildFailed(plan);
    } else if (plan.newProcessGroup && ::setpgid(0, 0) != 0) {
        ChildFailed(plan);
    }
    if (plan.workingDirectory != nullptr && ::chdir(plan.workingDirectory) != 0) ChildFailed(plan);
    if (plan.fileLimit != nullptr && ::setrlimit(RLIMIT_NOFILE, plan.fileLimit) != 0)
        ChildFailed(plan);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // As posix_spawnp searches: a folder without the program (or not to be searched) is
    // passed over, a refusal is remembered, any other failure ends the search.
    int error = ENOENT;
    bool refused = false;
    bool searched = true;
    for (const char* file : plan.files) {
        ::execve(file, plan.argv, plan.envp);
        error = errno;
        if (error == EACCES) {
            refused = true;
        } else if (error != ENOENT && error != ENOTDIR && error != ESTALE && error != ENODEV &&
                   error != ETIMEDOUT) {
            searched = false;
            break;
        }
    }
    if (searched && refused) error = EACCES;
    errno = error;
    ChildFailed(plan);
}

#undef FTPD_CHILD_CODE

// The files posix_spawnp would try for a bare `name`: each folder of this process's PATH
// (an empty one is the working folder), in order.
std::vector<std::string> SearchedFiles(const std::string& name) {
    const char* variable = std::getenv("PATH");
    std::string_view path = variable != nullptr ? variable : "/bin:/usr/bin";
    std::vector<std::string> files;
    for (;;) {
        std::size_t colon = path.find(':');
        std::string_view folder = path.substr(0, colon);
        files.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
        if (colon == std::string_view::npos) break;
        path.remove_prefix(colon + 1);
    }
    return files;
}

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
    std::vector<std::string> files =
        lookUp ? SearchedFiles(program)
               : std::vector<std::string>{std::filesystem::absolute(program).string()};

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 1);
    for (const std::string& argument : request.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ChildPlan plan;
    for (const std::string& file : files) plan.files.push_back(file.c_str());
    plan.argv = argv.data();
    plan.envp = request.environment != nullptr ? request.environment : environ;
    if (!request.workingDirectory.empty()) plan.workingDirectory = request.workingDirectory.c_str();
    plan.outputFd = request.outputFd;
    plan.errorFd = request.errorFd;
    plan.newSession = request.newSession;
    plan.newProcessGroup = request.newProcessGroup;
    if (request.fileLimit) plan.fileLimit = &*request.fileLimit;
    if (request.changedSignals) plan.changedSignals = &*request.changedSignals;

    // Our own vfork-like start rather than posix_spawn, whose child copies the caller's
    // whole descriptor table only to close it again, and calls sigaction for every signal:
    // with a pidfd held per program, each start cost more than the one before. Here the
    // child shares the table (CLONE_FILES) and takes one of its own holding only 0, 1 and
    // 2, and resets only the signals it is told of. Measured with the service host: 5,000
    // programs to READY=1 in 0.74 s instead of 2.7 s, 500 in 80 ms instead of 125 ms.
    std::vector<char> stack(kChildStackBytes);
    sigset_t all;
    sigfillset(&all);
    sigset_t saved;
    ::pthread_sigmask(SIG_SETMASK, &all, &saved);
    pid_t pid = ::clone(StartChild, stack.data() + stack.size(),
                        CLONE_VM | CLONE_VFORK | CLONE_FILES | SIGCHLD, &plan);
    int cloneError = errno;
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (pid < 0) Throw(cloneError, "cannot start " + program);
    // The child is not reaped yet, so its PID cannot have been reused. Opened now rather
    // than by CLONE_PIDFD: while the child shares the table, a table that must grow for the
    // new descriptor waits for an RCU grace period (milliseconds, at every doubling).
    UniqueFd held(OpenPidfd(pid));
    if (plan.error != 0 || !held) {
        int error = plan.error != 0 ? plan.error : errno;
        if (plan.error == 0) ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        Throw(error, (plan.error != 0 ? "cannot start " : "cannot hold ") + program);
    }
    return ChildProcess(pid, std::move(held));
}

bool ChildProcess::Signal(int signal) {
    if (!pidfd_) return false;
    return SendSignal(pidfd_.get(), signal) == 0;
}

bool ChildProcess::SignalGroup(int signal) {
    if (!pidfd_) return false;
    bool reached = false;
    if (::getpgid(pid_) != pid_) reached = SendSignal(pidfd_.get(), signal) == 0;
    return ::kill(-pid_, signal) == 0 || reached;
}

std::optional<ExitStatus> ChildProcess::Wait(int options) {
    if (!pidfd_) return ExitStatus{};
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
    status.signaled = info.si_code != CLD_EXITED;
    status.code = info.si_status;
    return status;
}

std::optional<ExitStatus> ChildProcess::TryReap() { return Wait(WNOHANG); }

ExitStatus ChildProcess::Reap() { return *Wait(0); }

sigset_t ChangedSignalActions() {
    sigset_t changed;
    sigemptyset(&changed);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL)
            sigaddset(&changed, signal);
    }
    return changed;
}

ProgramRun RunProgram(const SpawnRequest& request) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) Throw(errno, "cannot make a pipe");
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    SpawnRequest withPipe = request;
    withPipe.outputFd = writeEnd.get();
    ChildProcess child = ChildProcess::Spawn(withPipe);
    writeEnd.reset();
    ProgramRun run;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    run.status = child.Reap();
    return run;
}

}  // namespace ftpd
