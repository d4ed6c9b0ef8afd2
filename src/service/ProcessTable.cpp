#include "service/ProcessTable.h"

#include <poll.h>
#include <sys/epoll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/CommandLine.h"
#include "platform/DescriptorTable.h"
#include "platform/FileLimit.h"
#include "platform/ProtectedFile.h"
#include "platform/StartPipeline.h"
#include "platform/UniqueFd.h"

namespace ftpd {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A timeout for poll(2) and epoll_wait(2) that does not end before `deadline`.
int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
}

std::string Quoted(const fs::path& path) { return "\u201C" + path.string() + "\u201D"; }

// Gives the PATH the child will get, not this process's own; a null environment or one without
// PATH gives the fixed list.
std::string_view PathVariable(char* const* environment) {
    for (char* const* variable = environment; variable != nullptr && *variable != nullptr;
         ++variable) {
        if (std::strncmp(*variable, "PATH=", 5) == 0) return *variable + 5;
    }
    return "/usr/local/bin:/usr/bin:/bin";
}

// A bare program name looked up in PATH as posix_spawnp would, so that the file found is
// the one checked and the one started. Empty when no folder holds it.
fs::path FindInPath(const std::string& name, std::string_view path) {
    while (true) {
        std::size_t colon = path.find(':');
        // Without a colon the count is npos and substr takes the rest. Empty elements, as in
        // "/bin::/usr/bin", are passed over.
        std::string_view folder = path.substr(0, colon);
        if (!folder.empty()) {
            fs::path candidate = fs::path(folder) / name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return {};
        path.remove_prefix(colon + 1);
    }
}

// Errors that stem from the host's resources rather than from one program, so the next line would
// probably fail as well.
bool IsSystemLimit(int error) {
    return error == EMFILE || error == ENFILE || error == EAGAIN || error == ENOMEM;
}

std::string LimitText(int error) {
    if (error == EMFILE) {
        return "the service host reached its limit of " + std::to_string(CurrentOpenFileLimit()) +
               " open files";
    }
    return std::strerror(error);
}

// Whether the program of `pidfd` has ended by `deadline`; one that cannot be watched is
// taken as running.
bool EndsBy(int pidfd, Clock::time_point deadline) {
    for (;;) {
        pollfd waiting{pidfd, POLLIN, 0};
        int ready = ::poll(&waiting, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Which of the programs of `pidfds` have ended by `deadline`. Each pidfd is watched once
// (EPOLLONESHOT) in one epoll set, and the ends are taken in batches as they come: a poll
// of every pidfd after each end was quadratic in their number. Without an epoll set (no
// descriptor left), each program is waited for in turn against the same deadline.
std::vector<bool> WaitForEnds(const std::vector<int>& pidfds, Clock::time_point deadline) {
    std::vector<bool> ended(pidfds.size(), false);
    UniqueFd set(::epoll_create1(EPOLL_CLOEXEC));
    bool watched = set.valid();
    for (std::size_t k = 0; watched && k < pidfds.size(); ++k) {
        epoll_event event{};
        event.events = EPOLLIN | EPOLLONESHOT;
        event.data.u64 = k;
        watched = ::epoll_ctl(set.get(), EPOLL_CTL_ADD, pidfds[k], &event) == 0;
    }
    if (!watched) {
        for (std::size_t k = 0; k < pidfds.size(); ++k) ended[k] = EndsBy(pidfds[k], deadline);
        return ended;
    }
    std::vector<epoll_event> events(std::min<std::size_t>(pidfds.size(), 1024) + 1);
    for (std::size_t left = pidfds.size(); left > 0;) {
        int ready = ::epoll_wait(set.get(), events.data(), static_cast<int>(events.size()),
                                 MillisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (int e = 0; e < ready; ++e) {
            ended[events[static_cast<std::size_t>(e)].data.u64] = true;
            --left;
        }
    }
    return ended;
}

// The service host's own descriptors besides the programs' (0, 1, 2, the epoll set, the
// signalfd, the notification socket, and a few to spare).
constexpr std::size_t kOwnDescriptors = 16;

// One line's start as it is prepared: the request, or why the line cannot start at all.
struct PreparedLine {
    SpawnRequest request;
    std::string refusal;  // not empty: the line starts nothing
    int error = 0;
};

PreparedLine PrepareLine(const std::string& line, const ProcessTable::StartOptions& options,
                         const sigset_t& changedSignals,
                         std::unordered_map<std::string, std::optional<UntrustedPart>>& trust) {
    PreparedLine prepared;
    std::optional<std::vector<std::string>> arguments = SplitCommandLine(line);
    if (!arguments) {
        prepared.refusal = "a quote is not closed";
        return prepared;
    }
    if (arguments->empty()) {
        prepared.refusal = "the line is empty";
        return prepared;
    }
    SpawnRequest& request = prepared.request;
    std::string program = arguments->front();
    if (program.find('/') == std::string::npos) {
        if (options.onlyTrustedPrograms) {
            program = FindInPath(program, PathVariable(options.environment)).string();
        } else {
            request.searchPath = true;
        }
    } else {
        request.workingDirectory = fs::path(program).parent_path();
        if (request.workingDirectory.empty()) request.workingDirectory = "/";
    }
    std::optional<UntrustedPart> untrusted;
    if (options.onlyTrustedPrograms && !program.empty()) {
        // A list that starts one program many times checks its path once: only root can
        // change what a trusted path's owners and modes say, and the check's dozen calls
        // per line were most of the host's own start time.
        auto [known, isNew] = trust.try_emplace(program);
        if (isNew) known->second = FindUntrustedPart(program);
        untrusted = known->second;
    }
    if (program.empty()) {
        prepared.refusal = std::strerror(ENOENT);
        prepared.error = ENOENT;
    } else if (untrusted) {
        prepared.refusal = "users other than root can change " + Quoted(untrusted->path) +
                           ": " + untrusted->reason;
    } else {
        arguments->front() = program;
        request.arguments = std::move(*arguments);
        request.environment = options.environment;
        request.newProcessGroup = true;
        request.fileLimit = options.fileLimit;
        request.changedSignals = changedSignals;
    }
    return prepared;
}

}  // namespace

// The lines' starts in flight, and what their outcomes make of the report.
class ProcessTable::Starts {
public:
    Starts(ProcessTable& table, const StartOptions& options, StartReport& report)
        : table_(table), options_(options), report_(report), pipeline_(kStartsInFlight) {}

    bool full() const { return pipeline_.full(); }
    // False once the start is to end: afterLine asked to, or a child met a system limit.
    bool goingOn() const { return !ended_; }

    // Throws std::system_error as StartPipeline::Begin does.
    int Begin(std::size_t index, const SpawnRequest& request) {
        int pidfd = pipeline_.Begin(request);
        lines_.push_back(index);
        return pidfd;
    }

    void FinishOldest() {
        std::size_t index = lines_.front();
        lines_.pop_front();
        try {
            table_.entries_[index] = pipeline_.FinishOldest();
            ++table_.started_;
            ++table_.running_;
        } catch (const std::system_error& error) {
            int number = error.code().value();
            report_.failures.push_back({index, std::strerror(number), number});
            if (IsSystemLimit(number) && report_.limit.empty()) {
                report_.limit = LimitText(number);
                ended_ = true;
            }
        }
        TakeTurn(index);
    }

    void FinishAll() {
        while (!lines_.empty()) FinishOldest();
    }

    // After a line's outcome is known, in list order.
    void TakeTurn(std::size_t index) {
        if (afterLineSaidEnd_ || !options_.afterLine) return;
        if (!options_.afterLine(index)) {
            afterLineSaidEnd_ = true;
            ended_ = true;
        }
    }

    bool afterLineSaidEnd() const { return afterLineSaidEnd_; }

private:
    // 500 programs reached READY=1 in 34, 33 and 33 ms with 8, 16 and 32 in flight (75 ms
    // with one): more buys nothing, and each start in flight holds a stack.
    static constexpr std::size_t kStartsInFlight = 16;

    ProcessTable& table_;
    const StartOptions& options_;
    StartReport& report_;
    StartPipeline pipeline_;
    std::deque<std::size_t> lines_;  // of the starts in flight, oldest first
    bool ended_ = false;
    bool afterLineSaidEnd_ = false;
};

ProcessTable::StartReport ProcessTable::Start(const std::vector<std::string>& lines,
                                              const StartOptions& options) {
    entries_.clear();
    entries_.resize(lines.size());
    started_ = 0;
    running_ = 0;
    StartReport report;
    const rlim_t limit = CurrentOpenFileLimit();
    std::unordered_map<std::string, std::optional<UntrustedPart>> trust;
    // Read once: the host changes no signal's action while it starts its programs.
    const sigset_t changedSignals = ChangedSignalActions();
    // Room for a pidfd per line now, while no child shares the table: grown at each doubling
    // with starts in flight, it took 500 programs 104 ms to READY=1 instead of 33.
    GrowDescriptorTable(lines.size() + static_cast<std::size_t>(options.reservedDescriptors) +
                        kOwnDescriptors);
    Starts starts(*this, options, report);
    std::size_t next = 0;  // the first line not begun
    for (; next < lines.size() && starts.goingOn(); ++next) {
        PreparedLine line = PrepareLine(lines[next], options, changedSignals, trust);
        if (!line.refusal.empty()) {
            // Taken in its turn, after the lines before it.
            starts.FinishAll();
            if (!starts.goingOn()) break;
            report.failures.push_back({next, line.refusal, line.error});
            starts.TakeTurn(next);
            continue;
        }
        if (starts.full()) {
            starts.FinishOldest();
            if (!starts.goingOn()) break;
        }
        int pidfd = -1;
        try {
            pidfd = starts.Begin(next, line.request);
        } catch (const std::system_error& error) {
            int number = error.code().value();
            starts.FinishAll();
            if (!starts.goingOn()) break;
            if (IsSystemLimit(number)) {
                report.limit = LimitText(number);
                break;
            }
            report.failures.push_back({next, std::strerror(number), number});
            starts.TakeTurn(next);
            continue;
        }
        // Keep descriptors for the service host's own work rather than start one more.
        if (limit != RLIM_INFINITY &&
            static_cast<rlim_t>(pidfd) + 1 + static_cast<rlim_t>(options.reservedDescriptors) >=
                limit &&
            next + 1 < lines.size()) {
            report.limit = "the service host may hold " + std::to_string(limit) +
                           " open files (its limit) and keeps " +
                           std::to_string(options.reservedDescriptors) +
                           " of them for its own work";
            ++next;
            break;
        }
    }
    starts.FinishAll();
    report.notStartedFrom = next;
    // Ended by afterLine, the start says no more; with every line begun, no limit stopped it.
    if (starts.afterLineSaidEnd() || next == lines.size()) report.limit.clear();
    return report;
}

// The index must be one of the last start's lines. An ended child yields its status once; later
// calls find the entry empty and give nullopt.
std::optional<ExitStatus> ProcessTable::ReapIfEnded(std::size_t index) {
    auto& entry = entries_[index];
    if (!entry) return std::nullopt;
    std::optional<ExitStatus> status = entry->TryReap();
    if (status) {
        entry.reset();
        --running_;
    }
    return status;
}

std::vector<std::size_t> ProcessTable::TerminateAll(std::chrono::milliseconds grace) {
    std::vector<std::size_t> live;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]) continue;
        entries_[i]->SignalGroup(SIGTERM);
        live.push_back(i);
    }
    // Wait for the programs themselves. One that ends stays unreaped until its group has
    // been dealt with, so that the group's ID cannot pass to another process meanwhile.
    const Clock::time_point deadline = Clock::now() + grace;
    std::vector<int> pidfds;
    pidfds.reserve(live.size());
    for (std::size_t i : live) pidfds.push_back(entries_[i]->pidfd());
    std::vector<bool> ended = WaitForEnds(pidfds, deadline);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < live.size(); ++k) {
        if (!ended[k]) live[kept++] = live[k];
    }
    live.resize(kept);
    // What is left in any group (a program past its grace, or what one started in the
    // background) is killed; then every program is reaped.
    for (auto& entry : entries_) {
        if (entry) entry->SignalGroup(SIGKILL);
    }
    for (auto& entry : entries_) {
        if (!entry) continue;
        entry->Reap();
        entry.reset();
    }
    running_ = 0;
    return live;
}

}  // namespace ftpd
