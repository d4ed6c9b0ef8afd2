#pragma once
#include <atomic>
#include <cstdint>

namespace ftpd {

// The kernel's own forms of what the child hands to it (not glibc's, whose sigset_t is
// 128 bytes and whose struct sigaction is laid out differently).
struct KernelSigaction {
    void (*handler)(int) = nullptr;  // nullptr is SIG_DFL
    unsigned long flags = 0;
    void (*restorer)() = nullptr;
    std::uint64_t mask = 0;
};
struct KernelRlimit {
    std::uint64_t current = 0;
    std::uint64_t maximum = 0;
};
inline constexpr unsigned long kKernelSigsetBytes = sizeof(std::uint64_t);

// Everything the child reads between its start and its exec, prepared by the parent: the
// child shares the parent's memory and descriptor table until then, so it allocates
// nothing and writes nothing but `error`. It stays at one address until the kernel has
// cleared `running`.
struct ChildPlan {
    const char* const* files = nullptr;  // to execute, tried in order (the PATH search)
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* workingDirectory = nullptr;  // nullptr: the parent's
    int outputFd = -1;
    int errorFd = -1;
    bool newSession = false;
    bool newProcessGroup = false;
    const KernelRlimit* fileLimit = nullptr;
    // The signals to reset to their default action (bit n-1 for signal n); unset: every
    // signal whose action is not the default.
    bool resetEverySignal = true;
    std::uint64_t changedSignals = 0;
    KernelSigaction byDefault;
    std::uint64_t noSignals = 0;
    int error = 0;  // the child's errno when its start fails
    // Set non-zero by the parent before the start; the kernel zeroes it and wakes its
    // futex when the child has exec'd or ended (CLONE_CHILD_CLEARTID). The parent reads it
    // through std::atomic_ref.
    alignas(std::atomic_ref<int>::required_alignment) int running = 0;
};

// The child's entry, for clone(2): `plan` is a ChildPlan. Never returns.
int StartChild(void* plan);

}  // namespace ftpd
