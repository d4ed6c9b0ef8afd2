#include "platform/StartPipeline.h"

#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/ChildStart.h"
#include "platform/ChildSyscall.h"

extern char** environ;

namespace ftpd {

namespace {

// Room for the child's few calls between its start and its exec, above a guard page.
constexpr std::size_t kChildStackBytes = 64 * 1024;

// Why the pipeline: the parent used to wait at every start for the child's exec
// (CLONE_VFORK), some 115 to 140 microseconds a program. Now it makes the next child while
// earlier ones exec, and learns each outcome from the word the kernel clears at the exec
// or the end (CLONE_CHILD_CLEARTID), as pthread_join does. Measured with the service host
// (16 in flight): 500 programs to READY=1 in 33-38 ms instead of 75-83, 5,000 in 0.33 s
// instead of 0.71-0.76. The price: the child runs beside its parent, so it makes its
// system calls itself (ChildSyscall.h).
constexpr int kCloneFlags = CLONE_VM | CLONE_FILES | CLONE_CHILD_CLEARTID | SIGCHLD |
                            (child::kRunsAlongsideParent ? 0 : CLONE_VFORK);

[[noreturn]] void Throw(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// A child's stack, with a page below it that faults rather than let a deep call overwrite
// the parent's memory.
class ChildStack {
public:
    explicit ChildStack(const std::string& program) {
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        bytes_ = kChildStackBytes + page_;
        void* base = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) Throw(errno, "cannot make a stack to start " + program);
        base_ = static_cast<char*>(base);
        ::mprotect(base_, page_, PROT_NONE);
    }
    ~ChildStack() { ::munmap(base_, bytes_); }
    ChildStack(const ChildStack&) = delete;
    ChildStack& operator=(const ChildStack&) = delete;

    void* top() const { return base_ + bytes_; }

private:
    char* base_ = nullptr;
    std::size_t page_ = 0;
    std::size_t bytes_ = 0;
};

// The files posix_spawnp would try for a bare `name`: each folder of this process's PATH
// (an empty one is the working folder), in order.
void AppendSearchedFiles(const std::string& name, std::vector<std::string>& files) {
    const char* variable = std::getenv("PATH");
    std::string_view path = variable != nullptr ? variable : "/bin:/usr/bin";
    for (;;) {
        std::size_t colon = path.find(':');
        std::string_view folder = path.substr(0, colon);
        files.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
        if (colon == std::string_view::npos) break;
        path.remove_prefix(colon + 1);
    }
}

std::uint64_t KernelSignalMask(const sigset_t& set) {
    std::uint64_t mask = 0;
    for (int signal = 1; signal <= 64; ++signal) {
        if (sigismember(&set, signal) == 1) mask |= std::uint64_t{1} << (signal - 1);
    }
    return mask;
}

// Called through syscall(2): glibc 2.36 declares its wrapper without C linkage.
int OpenPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

void ReapChild(pid_t pid) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

}  // namespace

// Everything one child reads, owned here so that it outlives the start.
struct StartPipeline::Slot {
    explicit Slot(const std::string& program) : stack(program) {}

    ChildPlan plan;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    std::vector<std::string> files;
    std::vector<const char*> filePointers;
    std::string workingDirectory;
    KernelRlimit fileLimit;
    ChildStack stack;
    pid_t pid = -1;
    UniqueFd pidfd;
    bool leadsGroup = false;

    void Prepare(const SpawnRequest& request) {
        arguments = request.arguments;
        const std::string& program = arguments.front();
        files.clear();
        if (request.searchPath && program.find('/') == std::string::npos) {
            AppendSearchedFiles(program, files);
        } else {
            files.push_back(std::filesystem::absolute(program).string());
        }
        filePointers.clear();
        for (const std::string& file : files) filePointers.push_back(file.c_str());
        filePointers.push_back(nullptr);
        argv.clear();
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        workingDirectory = request.workingDirectory.string();

        plan = ChildPlan{};
        plan.files = filePointers.data();
        plan.argv = argv.data();
        plan.envp = request.environment != nullptr ? request.environment : environ;
        if (!workingDirectory.empty()) plan.workingDirectory = workingDirectory.c_str();
        plan.outputFd = request.outputFd;
        plan.errorFd = request.errorFd;
        plan.newSession = request.newSession;
        plan.newProcessGroup = request.newProcessGroup;
        if (request.fileLimit) {
            fileLimit = {request.fileLimit->rlim_cur, request.fileLimit->rlim_max};
            plan.fileLimit = &fileLimit;
        }
        if (request.changedSignals) {
            plan.resetEverySignal = false;
            plan.changedSignals = KernelSignalMask(*request.changedSignals);
        }
        leadsGroup = request.newSession || request.newProcessGroup;
    }
};

StartPipeline::StartPipeline(std::size_t depth) : depth_(depth > 0 ? depth : 1) {
    slots_.reserve(depth_);
}

StartPipeline::~StartPipeline() {
    while (!empty()) {
        Slot& slot = *slots_[oldest_];
        // Killed before its exec if it has not got there: its program never runs, so it
        // can leave nothing behind; one that ran already is killed with its group.
        ::kill(slot.pid, SIGKILL);
        Settle(slot);
        if (slot.leadsGroup) ::kill(-slot.pid, SIGKILL);
        ReapChild(slot.pid);
        slot.pidfd.reset();
        oldest_ = (oldest_ + 1) % depth_;
        --inFlight_;
    }
}

// Waits until the kernel has cleared the slot's word: the child has exec'd or ended and
// reads the slot no more.
void StartPipeline::Settle(Slot& slot) {
    std::atomic_ref<int> running(slot.plan.running);
    for (int value; (value = running.load(std::memory_order_acquire)) != 0;) {
        // Not FUTEX_WAIT_PRIVATE: the kernel's wake at the exec is a shared one.
        ::syscall(SYS_futex, &slot.plan.running, FUTEX_WAIT, value, nullptr, nullptr, 0);
    }
}

int StartPipeline::Begin(const SpawnRequest& request) {
    if (full()) throw std::logic_error("a start begun with every slot in flight");
    if (request.arguments.empty() || request.arguments.front().empty()) {
        Throw(ENOENT, "no program named");
    }
    std::size_t next = (oldest_ + inFlight_) % depth_;
    if (next == slots_.size()) slots_.push_back(std::make_unique<Slot>(request.arguments[0]));
    Slot& slot = *slots_[next];
    slot.Prepare(request);
    const std::string& program = slot.arguments.front();

    std::atomic_ref<int>(slot.plan.running).store(1, std::memory_order_release);
    sigset_t all;
    sigfillset(&all);
    sigset_t saved;
    ::pthread_sigmask(SIG_SETMASK, &all, &saved);
    pid_t pid = ::clone(StartChild, slot.stack.top(), kCloneFlags, &slot.plan, nullptr, nullptr,
                        &slot.plan.running);
    int cloneError = errno;
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (pid < 0) {
        slot.plan.running = 0;
        Throw(cloneError, "cannot start " + program);
    }
    slot.pid = pid;
    ++inFlight_;
    // The child is not reaped yet, so its PID cannot have been reused. Opened now rather
    // than by CLONE_PIDFD: while children share the table, a table that must grow for the
    // new descriptor waits for an RCU grace period (milliseconds, at every doubling).
    slot.pidfd.reset(OpenPidfd(pid));
    if (!slot.pidfd) {
        int error = errno;
        ::kill(pid, SIGKILL);
        Settle(slot);
        ReapChild(pid);
        --inFlight_;
        Throw(error, "cannot hold " + program);
    }
    return slot.pidfd.get();
}

ChildProcess StartPipeline::FinishOldest() {
    if (empty()) throw std::logic_error("no start in flight to finish");
    Slot& slot = *slots_[oldest_];
    Settle(slot);
    oldest_ = (oldest_ + 1) % depth_;
    --inFlight_;
    if (slot.plan.error != 0) {
        ReapChild(slot.pid);
        slot.pidfd.reset();
        Throw(slot.plan.error, "cannot start " + slot.arguments.front());
    }
    return ChildProcess(slot.pid, std::move(slot.pidfd));
}

}  // namespace ftpd
