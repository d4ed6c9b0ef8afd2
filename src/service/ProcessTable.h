#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"

namespace ftpd {

// The programs the service host started: one entry per line of the program list, at the
// line's index; an entry is empty when its line could not be started or its program has
// ended and been reaped.
class ProcessTable {
public:
    // Why a line could not be started, for the journal.
    struct StartFailure {
        std::size_t index;
        std::string reason;
    };

    // Starts every line in order, without a shell: the line split into arguments (quotes
    // honoured, nothing expanded), working directory the folder of the program (unchanged
    // for a bare name, which is looked up in PATH), the given environment. Lines that
    // cannot start are left empty and listed in the result; the others start regardless.
    std::vector<StartFailure> Start(const std::vector<std::string>& lines, char* const* environment);

    std::size_t size() const { return entries_.size(); }
    std::size_t StartedCount() const { return started_; }
    const ChildProcess* at(std::size_t index) const {
        return entries_[index] ? &*entries_[index] : nullptr;
    }

    // Reaps the program of entry `index` if it has ended and then empties the entry.
    void ReapIfEnded(std::size_t index);

    // SIGTERM to every running program, in index order; those still running after `grace`
    // get SIGKILL. Returns when every program has been reaped. A program that has ended on
    // its own is simply skipped.
    void TerminateAll(std::chrono::milliseconds grace);

private:
    std::vector<std::optional<ChildProcess>> entries_;
    std::size_t started_ = 0;
};

}  // namespace ftpd
