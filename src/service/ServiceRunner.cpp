#include "service/ServiceRunner.h"

#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/FileLimit.h"
#include "platform/Journal.h"
#include "platform/SystemdNotify.h"
#include "platform/UniqueFd.h"
#include "service/TTaskKeeper.h"

namespace ftpd {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSignalTag = UINT64_MAX;
// While the start goes on, systemd is told at least this often that it makes progress,
// and each time given this much more time.
constexpr auto kProgressInterval = std::chrono::seconds(1);
constexpr const char* kExtendTimeout = "EXTEND_TIMEOUT_USEC=30000000\n";

// The signals that stop the service (SIGHUP is taken too, and ignored with an entry: the
// list is read only at the start, so there is nothing to reload, and a hang-up of a
// terminal the host never had must not end the FTP server).
sigset_t HandledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) sigaddset(&set, signal);
    return set;
}

// Every other signal whose default action would end the host, and leave its programs
// running without anyone to stop them, is blocked and so never acted on. Blocked rather
// than ignored: an ignored signal stays ignored across exec, so each program's start would
// reset all 42 of them (500 programs reached READY=1 some 10 ms later, of 75); the
// programs start with no signal blocked (ChildProcess).
sigset_t OtherEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                       SIGSTKFLT, SIGXCPU, SIGXFSZ}) {
        sigaddset(&set, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
    return set;
}

std::string Reason() { return std::strerror(errno); }

class EventLoop {
public:
    EventLoop(TTaskKeeper& keeper, const NotifySocket& notify) : keeper_(keeper), notify_(notify) {}

    // The epoll set and the signalfd. Throws ServiceFailure saying what failed.
    void Open(const sigset_t& signals) {
        signals_.reset(::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
        if (!signals_) throw ServiceFailure("cannot receive signals: " + Reason());
        epoll_.reset(::epoll_create1(EPOLL_CLOEXEC));
        if (!epoll_) throw ServiceFailure("cannot wait for events: " + Reason());
        if (!Watch(signals_.get(), kSignalTag))
            throw ServiceFailure("cannot wait for signals: " + Reason());
    }

    // After each line of the start: watch the program it started, reap those that ended,
    // and keep systemd informed.
    bool AfterLine(std::size_t index) {
        if (const ChildProcess* child = keeper_.table().at(index); child != nullptr) {
            if (!Watch(child->pidfd(), index)) {
                failure_ = "cannot watch the started programs: " + Reason();
                return false;
            }
        }
        if (!Drain(0)) return false;
        if (Clock::now() - lastProgress_ >= kProgressInterval) TellProgress(index + 1);
        return true;
    }

    void TellProgress(std::size_t linesDone) {
        lastProgress_ = Clock::now();
        notify_.SendStatus(kExtendTimeout, keeper_.StartingText(linesDone));
    }

    // Waits for a stop signal, reaping programs as they end. False when the wait failed.
    bool WaitForStop() {
        while (!stopAsked_) {
            if (!Drain(-1)) return false;
        }
        return true;
    }

    // From READY=1 on, each program's end also updates the status line.
    void MarkStarted() { started_ = true; }
    // What failed while the programs were started or watched, if anything did.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    bool Watch(int fd, std::uint64_t tag) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = tag;
        return ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event) == 0;
    }

    // One round of events; `timeout` 0 does not wait. Stop signals are read only after the
    // start (timeout -1), so a stop asked for during it waits in the signalfd.
    bool Drain(int timeout) {
        epoll_event events[64];
        int ready = ::epoll_wait(epoll_.get(), events, 64, timeout);
        if (ready < 0) {
            if (errno == EINTR) return true;
            failure_ = "cannot wait for the programs and the stop: " + Reason();
            return false;
        }
        bool ended = false;
        for (int k = 0; k < ready; ++k) {
            if (events[k].data.u64 == kSignalTag) {
                if (timeout != 0) ReadSignals();
            } else if (keeper_.ReapIfEnded(static_cast<std::size_t>(events[k].data.u64))) {
                ended = true;  // its pidfd, closed by the reap, has left the epoll set
            }
        }
        if (ended && started_) notify_.SendStatus("", keeper_.RunningText());
        return true;
    }

    void ReadSignals() {
        signalfd_siginfo info{};
        while (::read(signals_.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            if (info.ssi_signo == SIGHUP) {
                JournalInfo(
                    "SIGHUP ignored: the program list is read only when the service starts; "
                    "restart the service to read it again");
                continue;
            }
            stopAsked_ = true;
        }
    }

    TTaskKeeper& keeper_;
    const NotifySocket& notify_;
    UniqueFd signals_;
    UniqueFd epoll_;
    Clock::time_point lastProgress_ = Clock::now();
    std::optional<std::string> failure_;
    bool stopAsked_ = false;
    bool started_ = false;
};

int FailedStart(const NotifySocket& notify, const std::string& reason,
                const std::string& detail = {}) {
    std::string text = "Service failed on start: " + reason;
    JournalError(text);
    if (!detail.empty()) JournalError(detail);
    notify.SendStatus("", text);
    return 1;
}

}  // namespace

int RunAsService(TTaskKeeper& keeper) {
    sigset_t handled = HandledSignals();
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);
    sigset_t others = OtherEndingSignals();
    ::sigprocmask(SIG_BLOCK, &others, nullptr);
    keeper.SetProgramFileLimit(RaiseOpenFileLimit());

    // Everything the service needs while it runs is opened before the first program starts:
    // those programs may take every descriptor that is left.
    NotifySocket notify;
    if (!notify.valid()) {
        JournalError("Service failed on start: cannot reach systemd's notification socket: " +
                     notify.error());
        return 1;
    }
    EventLoop loop(keeper, notify);
    keeper.SetAfterLine([&loop](std::size_t index) { return loop.AfterLine(index); });
    keeper.SetBeforeFirstLine([&loop] { loop.TellProgress(0); });
    try {
        loop.Open(handled);
        notify.SendStatus(kExtendTimeout, "Reading the program list");
        bool Started = true;
        keeper.ServiceStart(Started);
    } catch (const ServiceFailure& failure) {
        return FailedStart(notify, failure.what(), failure.detail());
    }
    bool failed = loop.failure().has_value();
    if (!failed) {
        notify.Send("READY=1\nSTATUS=" + keeper.StatusText());
        loop.MarkStarted();
        failed = !loop.WaitForStop();
    }
    if (failed) {
        JournalError("Service failed: " + *loop.failure() + "; stopping every program");
        notify.SendStatus("STOPPING=1\n", "Service failed: " + *loop.failure());
    } else {
        notify.Send("STOPPING=1");
        if (SystemIsShuttingDown()) {
            JournalInfo("The system is shutting down: the programs are left to it");
            return 0;
        }
    }
    bool Stopped = true;
    keeper.ServiceStop(Stopped);
    return failed ? 1 : 0;
}

}  // namespace ftpd
