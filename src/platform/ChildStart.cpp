// The child's side of a start, from the clone to the exec. It runs in the parent's memory,
// with the parent thread's thread-local storage, while the parent goes on: so it calls no
// glibc function at all (their errno is the parent's; see ChildSyscall.h), only
// child::Syscall, and touches no memory but its own stack and its plan's `error`.
#include "platform/ChildStart.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include "platform/ChildSyscall.h"

namespace ftpd {

namespace {

using child::ErrorOf;
using child::Syscall;

// The child runs on a stack the sanitizers do not know (AddressSanitizer would warn, in the
// child's standard error, at its exit), and their checks would call into the runtime.
// The GNU spelling, which GCC and Clang both take ([[gnu::no_sanitize]] is GCC's alone).
#define FTPD_CHILD_CODE __attribute__((no_sanitize("address", "undefined")))

// The kernel's numbering: signals 1 to 64, one bit each in its sigset.
constexpr int kLastSignal = 64;

template <typename T>
FTPD_CHILD_CODE long Address(T* pointer) {
    return reinterpret_cast<long>(pointer);
}

[[noreturn]] FTPD_CHILD_CODE void Fail(ChildPlan& plan, int error) {
    plan.error = error;
    Syscall(SYS_exit_group, 127);
    __builtin_unreachable();
}

FTPD_CHILD_CODE int Redirect(int from, int to) {
    if (from != to) return ErrorOf(Syscall(SYS_dup3, from, to, 0));
    return ErrorOf(Syscall(SYS_fcntl, to, F_SETFD, 0));  // dup onto itself would keep cloexec
}

// The child's first descriptors are the parent's own (CLONE_FILES): it takes a table of
// its own holding only 0, 1 and 2 (with the redirections), so that nothing there changes.
FTPD_CHILD_CODE int TakeOwnDescriptors(const ChildPlan& plan) {
    constexpr unsigned kAbove = STDERR_FILENO + 1;
    if (plan.outputFd < 0 && plan.errorFd < 0)
        return ErrorOf(Syscall(SYS_close_range, kAbove, ~0U, CLOSE_RANGE_UNSHARE));
    if (int error = ErrorOf(Syscall(SYS_unshare, CLONE_FILES))) return error;
    if (plan.outputFd >= 0) {
        if (int error = Redirect(plan.outputFd, STDOUT_FILENO)) return error;
        if (plan.errorFd < 0) {
            if (int error = Redirect(plan.outputFd, STDERR_FILENO)) return error;
        }
    }
    if (plan.errorFd >= 0) {
        if (int error = Redirect(plan.errorFd, STDERR_FILENO)) return error;
    }
    return ErrorOf(Syscall(SYS_close_range, kAbove, ~0U, 0));
}

// Default actions for the signals the parent changed (all that are not the default, when
// not known): an ignored signal would stay ignored across the exec, and a handler of the
// parent's must not run here once the signals are unblocked.
FTPD_CHILD_CODE void ResetSignalActions(const ChildPlan& plan) {
    for (int signal = 1; signal <= kLastSignal; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        if (!plan.resetEverySignal) {
            if (((plan.changedSignals >> (signal - 1)) & 1) == 0) continue;
        } else {
            KernelSigaction current;
            if (ErrorOf(Syscall(SYS_rt_sigaction, signal, 0, Address(&current),
                                kKernelSigsetBytes)) != 0 ||
                current.handler == nullptr) {
                continue;
            }
        }
        Syscall(SYS_rt_sigaction, signal, Address(&plan.byDefault), 0, kKernelSigsetBytes);
    }
}

// As posix_spawnp searches: a folder without the program (or not to be searched) is passed
// over, a refusal is remembered, any other failure ends the search.
FTPD_CHILD_CODE int Execute(const ChildPlan& plan) {
    int error = ENOENT;
    bool refused = false;
    for (const char* const* file = plan.files; *file != nullptr; ++file) {
        error = ErrorOf(
            Syscall(SYS_execve, Address(*file), Address(plan.argv), Address(plan.envp)));
        if (error == EACCES) {
            refused = true;
        } else if (error != ENOENT && error != ENOTDIR && error != ESTALE && error != ENODEV &&
                   error != ETIMEDOUT) {
            return error;
        }
    }
    return refused ? EACCES : error;
}

}  // namespace

// Runs on its own stack with every signal blocked.
FTPD_CHILD_CODE int StartChild(void* argument) {
    ChildPlan& plan = *static_cast<ChildPlan*>(argument);
    if (int error = TakeOwnDescriptors(plan)) Fail(plan, error);
    ResetSignalActions(plan);
    if (plan.newSession) {
        if (int error = ErrorOf(Syscall(SYS_setsid))) Fail(plan, error);
    } else if (plan.newProcessGroup) {
        if (int error = ErrorOf(Syscall(SYS_setpgid, 0, 0))) Fail(plan, error);
    }
    if (plan.workingDirectory != nullptr) {
        if (int error = ErrorOf(Syscall(SYS_chdir, Address(plan.workingDirectory))))
            Fail(plan, error);
    }
    if (plan.fileLimit != nullptr) {
        if (int error =
                ErrorOf(Syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, Address(plan.fileLimit), 0)))
            Fail(plan, error);
    }
    Syscall(SYS_rt_sigprocmask, SIG_SETMASK, Address(&plan.noSignals), 0, kKernelSigsetBytes);
    Fail(plan, Execute(plan));
}

#undef FTPD_CHILD_CODE

}  // namespace ftpd
