#pragma once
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

    // Reads INIPath from the registry file (missing, empty or blank: nothing is started),
    // reads the whole list file under the name as stored, then starts each line. Throws
    // ServiceFailure when the start fails; nothing has been started then. `Started` stays
    // true.
    void ServiceStart(bool& Started);
    // Terminates every started program that still runs and reaps them all.
    void ServiceStop(bool& Stopped);

    ProcessTable& table() { return table_; }
    // "3 of 3 programs started"
    std::string StatusText() const;

private:
    std::vector<std::string> ReadProgramList();

    ProcessTable table_;
    std::vector<std::string> environment_;
    std::vector<char*> environmentPointers_;
};

}  // namespace ftpd
