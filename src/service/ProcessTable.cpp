#include "service/ProcessTable.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/CommandLine.h"

namespace ftpd {

namespace {

using Clock = std::chrono::steady_clock;

SpawnRequest RequestFor(std::vector<std::string> arguments, char* const* environment) {
    SpawnRequest request;
    const std::string& program = arguments.front();
    if (program.find('/') != std::string::npos) {
        request.workingDirectory = std::filesystem::path(program).parent_path();
        if (request.workingDirectory.empty()) request.workingDirectory = "/";
    } else {
        request.searchPath = true;
    }
    request.arguments = std::move(arguments);
    request.environment = environment;
    return request;
}

}  // namespace

std::vector<ProcessTable::StartFailure> ProcessTable::Start(const std::vector<std::string>& lines,
                                                            char* const* environment) {
    entries_.clear();
    entries_.resize(lines.size());
    started_ = 0;
    std::vector<StartFailure> failures;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::vector<std::string>> arguments = SplitCommandLine(lines[i]);
        if (!arguments) {
            failures.push_back({i, "a quote is not closed"});
            continue;
        }
        if (arguments->empty()) {
            failures.push_back({i, "the line is empty"});
            continue;
        }
        try {
            entries_[i] = ChildProcess::Spawn(RequestFor(std::move(*arguments), environment));
            ++started_;
        } catch (const std::system_error& error) {
            failures.push_back({i, std::strerror(error.code().value())});
        }
    }
    return failures;
}

void ProcessTable::ReapIfEnded(std::size_t index) {
    auto& entry = entries_[index];
    if (entry && entry->TryReap()) entry.reset();
}

void ProcessTable::TerminateAll(std::chrono::milliseconds grace) {
    for (auto& entry : entries_) {
        if (entry) entry->Signal(SIGTERM);  // one that ended meanwhile is reaped below
    }
    const Clock::time_point deadline = Clock::now() + grace;
    std::vector<std::size_t> live;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]) live.push_back(i);
    }
    std::vector<pollfd> waiting;
    while (!live.empty()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        waiting.clear();
        for (std::size_t i : live) waiting.push_back({entries_[i]->pidfd(), POLLIN, 0});
        int ready = ::poll(waiting.data(), waiting.size(), static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < live.size(); ++k) {
            if (waiting[k].revents != 0) ReapIfEnded(live[k]);
            if (entries_[live[k]]) live[kept++] = live[k];
        }
        live.resize(kept);
    }
    for (auto& entry : entries_) {
        if (!entry) continue;
        entry->Signal(SIGKILL);
        entry->Reap();
        entry.reset();
    }
}

}  // namespace ftpd
