#include "service/ServiceRunner.h"

#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Journal.h"
#include "platform/SystemdNotify.h"
#include "platform/UniqueFd.h"
#include "service/TTaskKeeper.h"

namespace ftpd {

namespace {

constexpr std::uint64_t kSignalTag = UINT64_MAX;

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

bool Watch(int epoll, int fd, std::uint64_t tag) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = tag;
    return ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

// Waits for a stop signal, reaping each program as it ends (its pidfd becomes readable;
// closing it after the reap also takes it out of the epoll set).
void WaitForStop(TTaskKeeper& keeper, int signals) {
    UniqueFd epoll(::epoll_create1(EPOLL_CLOEXEC));
    if (!epoll || !Watch(epoll.get(), signals, kSignalTag)) {
        JournalError("Cannot wait for the stop: " + std::string(std::strerror(errno)));
        return;
    }
    ProcessTable& table = keeper.table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (const ChildProcess* child = table.at(i)) Watch(epoll.get(), child->pidfd(), i);
    }
    epoll_event events[64];
    for (;;) {
        int ready = ::epoll_wait(epoll.get(), events, 64, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            JournalError("Cannot wait for the stop: " + std::string(std::strerror(errno)));
            return;
        }
        for (int k = 0; k < ready; ++k) {
            if (events[k].data.u64 == kSignalTag) {
                signalfd_siginfo info{};
                if (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) return;
            } else {
                table.ReapIfEnded(static_cast<std::size_t>(events[k].data.u64));
            }
        }
    }
}

}  // namespace

int RunAsService(TTaskKeeper& keeper) {
    sigset_t stop = StopSignals();
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    UniqueFd signals(::signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!signals) {
        JournalError("Service failed on start: cannot receive signals: " + std::string(std::strerror(errno)));
        return 1;
    }

    try {
        bool Started = true;
        keeper.ServiceStart(Started);
    } catch (const ServiceFailure& failure) {
        std::string text = std::string("Service failed on start: ") + failure.what();
        JournalError(failure.detail().empty() ? text : text + "\n" + failure.detail());
        NotifySystemd("STATUS=" + text);
        return 1;
    }
    NotifySystemd("READY=1\nSTATUS=" + keeper.StatusText());

    WaitForStop(keeper, signals.get());

    NotifySystemd("STOPPING=1");
    if (SystemIsShuttingDown()) {
        JournalInfo("The system is shutting down: the programs are left to it");
        return 0;
    }
    bool Stopped = true;
    keeper.ServiceStop(Stopped);
    return 0;
}

}  // namespace ftpd
