#pragma once
#include <sys/resource.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "service/ProcessTable.h"

namespace ftpd {

// A start that failed: `what()` is the reason for "Service failed on start: %s"; `detail`
// says which file it concerns, as a second journal entry (may be empty).
class ServiceFailure : public std::runtime_error {
public:
    ServiceFailure(const std::string& reason, std::string detail = {})
        : std::runtime_error(reason), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// The service object: reads INIPath and the program list at the start and starts every
// listed program; terminates them at the stop.
class TTaskKeeper {
public:
    TTaskKeeper();

    // Called after each line of the start with the line's index (see ProcessTable); false
    // ends the start there.
    void SetAfterLine(std::function<bool(std::size_t)> afterLine) {
        afterLine_ = std::move(afterLine);
    }
    // Called once the list has been read, before the first program starts.
    void SetBeforeFirstLine(std::function<void()> beforeFirstLine) {
        beforeFirstLine_ = std::move(beforeFirstLine);
    }
    // The limit on open files the programs get, when the service host raised its own.
    void SetProgramFileLimit(std::optional<rlimit> limit) { programFileLimit_ = limit; }

    // Reads INIPath from the registry file (missing, empty or blank: nothing is started),
    // reads the whole list file under the name as stored, then starts each line. Throws
    // ServiceFailure when the start fails; nothing has been started then. `Started` stays
    // true.
    void ServiceStart(bool& Started);
    // Terminates every started program that still runs and reaps them all.
    void ServiceStop(bool& Stopped);

    ProcessTable& table() { return table_; }
    // Reaps the program of entry `index` if it has ended, with a journal entry saying how it
    // ended. Returns whether it was reaped.
    bool ReapIfEnded(std::size_t index);

    // "3 of 3 programs started"
    std::string StatusText() const;
    // "2 of 3 programs running"
    std::string RunningText() const;
    // "Starting programs: line 120 of 10000"
    std::string StartingText(std::size_t linesDone) const;
    std::size_t LineCount() const { return lines_.size(); }

private:
    std::vector<std::string> ReadProgramList();
    // "line 2 “/opt/ftp/ftpharbor”", the line's text escaped for the journal.
    std::string LineName(std::size_t index) const;

    ProcessTable table_;
    std::vector<std::string> lines_;
    std::vector<std::string> environment_;
    std::vector<char*> environmentPointers_;
    std::function<bool(std::size_t)> afterLine_;
    std::function<void()> beforeFirstLine_;
    std::optional<rlimit> programFileLimit_;
};

}  // namespace ftpd
