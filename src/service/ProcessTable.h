#pragma once
#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <functional>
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
    struct StartOptions {
        char* const* environment = nullptr;
        // Refuse a program whose file or folders users other than root can change (the
        // service host runs as root).
        bool onlyTrustedPrograms = false;
        // The programs' limit on open files, when the service host raised its own.
        std::optional<rlimit> fileLimit;
        // Descriptors kept free for the service host's own work (the stop, the journal):
        // the start ends before a program's descriptor would take one of them.
        int reservedDescriptors = 16;
        // Called after each line's outcome with its index; false ends the start: the
        // starts in flight are finished (their programs kept), no more are begun.
        std::function<bool(std::size_t)> afterLine;
    };

    // Why a line could not be started, for the journal.
    struct StartFailure {
        std::size_t index;
        std::string reason;
        int error = 0;  // the system's error number, when the system refused the start
    };

    struct StartReport {
        std::vector<StartFailure> failures;
        // Lines from `notStartedFrom` on were not tried, because of `limit` (a system limit
        // reached) or because afterLine asked to end (limit empty).
        std::size_t notStartedFrom = 0;
        std::string limit;
    };

    // Starts every line in order, without a shell: the line split into arguments (quotes
    // honoured, nothing expanded), each program in a process group of its own, working
    // directory the folder of the program (unchanged for a bare name, which is looked up in
    // PATH). Lines that cannot start are left empty and listed in the report; the others
    // start regardless. When a limit of the system is reached (open files, processes,
    // memory) the start ends there.
    // "In order": every program's process is made in list order, and each line's outcome
    // (started, or why not) is taken, and afterLine called, in list order; but a program's
    // exec may end after the next lines' processes were made (up to 16 starts are in
    // flight), as a program's own start never was waited for.
    StartReport Start(const std::vector<std::string>& lines, const StartOptions& options);

    std::size_t size() const { return entries_.size(); }
    std::size_t startedCount() const { return started_; }
    std::size_t runningCount() const { return running_; }
    const ChildProcess* at(std::size_t index) const {
        return entries_[index] ? &*entries_[index] : nullptr;
    }

    // Reaps the program of entry `index` if it has ended and then empties the entry.
    // Returns its exit status when it did.
    std::optional<ExitStatus> ReapIfEnded(std::size_t index);

    // SIGTERM to the process group of every running program, in index order; groups whose
    // program still runs after `grace` get SIGKILL, and so do what the others left in
    // their groups. Returns when every program has been reaped, with the indices of those
    // that had to be killed. A program that has ended on its own is simply skipped.
    std::vector<std::size_t> TerminateAll(std::chrono::milliseconds grace);

private:
    class Starts;

    std::vector<std::optional<ChildProcess>> entries_;
    std::size_t started_ = 0;
    std::size_t running_ = 0;
};

}  // namespace ftpd
