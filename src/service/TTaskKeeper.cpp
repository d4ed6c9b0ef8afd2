#include "service/TTaskKeeper.h"

#include <signal.h>
#include <string.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "formats/FileError.h"
#include "platform/FileErrorText.h"
#include "platform/Journal.h"
#include "platform/ProgramList.h"
#include "platform/ProtectedFile.h"
#include "platform/RegistryFile.h"
#include "platform/SystemPaths.h"
#include "service/UnitFile.h"

extern char** environ;

namespace ftpd {

namespace fs = std::filesystem;

namespace {

std::string Quoted(std::string_view text) { return "\u201C" + std::string(text) + "\u201D"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// For a line whose program was not found: when the line holds blanks, is unquoted, and a
// longer part of it up to a blank (or the whole line) names a file, that part is surely the
// program's path, written without the quotes it needs. The service host never guesses it.
std::string QuoteHint(const std::string& line) {
    if (line.empty() || line.front() == '"' || line.front() == '\'') return {};
    std::size_t first = line.find_first_of(" \t");
    if (first == std::string::npos) return {};
    // Tries each longer part that ends at a blank or at the end of the line. For "/opt/My App/run
    // -x" the search starts after the blank at 7, so "/opt/My" is not tried again; the first
    // candidate is "/opt/My App/run" (end 15), then the whole line (end 18).
    for (std::size_t end = first + 1; end <= line.size(); ++end) {
        if (end < line.size() && !IsBlank(line[end])) continue;
        // In a run of blanks only the first one ends a candidate.
        if (IsBlank(line[end - 1])) continue;
        std::string candidate = line.substr(0, end);
        // Every longer candidate would hold the same character, so the search ends here.
        if (candidate.find_first_of("\"'\\") != std::string::npos) return {};
        struct stat st {};
        // A folder of that name is no program, so only a regular file, or a link to one, gives a
        // hint.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            return " (a path with blanks must be written in double quotes: \"" + candidate + "\")";
        }
    }
    return {};
}

// sigabbrev_np gives the name without its prefix ("TERM") and null for a signal it has no name
// for, such as a real-time one, which is then shown by number.
std::string HowItEnded(const ExitStatus& status) {
    if (!status.signaled) return "with exit status " + std::to_string(status.code);
    const char* name = ::sigabbrev_np(status.code);
    return name != nullptr ? "by signal SIG" + std::string(name)
                           : "by signal " + std::to_string(status.code);
}

RegistryFile ReadRegistry(bool strict) {
    fs::path path = RegistryFilePath();
    try {
        return ParseRegistryFile(path, ReadProtectedFile(path, strict));
    } catch (const FileError& error) {
        // Also a damaged file (DamagedRegistryError), whose what() names it and the line.
        if (error.errorNumber() == ENOENT) return {};  // no key, no value
        throw ServiceFailure(error.what());
    } catch (const RefusedFileError& error) {
        throw ServiceFailure(error.what());
    }
}

}  // namespace

TTaskKeeper::TTaskKeeper() {
    // The programs get the service's environment, less systemd's notification socket:
    // their messages are not the service's.
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        // The 14 characters include the equals sign, so a variable whose name merely begins the
        // same way is kept.
        if (std::strncmp(*variable, "NOTIFY_SOCKET=", 14) == 0) continue;
        environment_.emplace_back(*variable);
    }
    // Pointers are taken only once environment_ is complete, because adding a string could move
    // the others and leave earlier pointers dangling. It must not change afterwards either.
    for (std::string& variable : environment_) environmentPointers_.push_back(variable.data());
    environmentPointers_.push_back(nullptr);
}

std::vector<std::string> TTaskKeeper::ReadProgramList() {
    const bool strict = RunningAsRoot();
    RegistryFile registry = ReadRegistry(strict);
    RegistryFile::StringRead value = registry.ReadString(kTaskKeeperKey, kIniPathValue);
    if (value.status == RegistryFile::ReadStatus::WrongType) {
        throw ServiceFailure("Invalid data type for '" + std::string(kIniPathValue) + "'",
                             "The value is in " + Quoted(RegistryFilePath().string()));
    }
    // A value with nothing left after trimming is no failure: the service starts with no programs.
    if (TrimControls(value.text).empty()) return {};
    // The name as stored, blanks and all: the file must be found under exactly that name.
    const fs::path listPath(value.text);
    try {
        return ParseProgramList(ReadProtectedFile(listPath, strict));
    } catch (const FileError& error) {
        // An error number of 0 means the system reported none, so the error's own reason is used.
        // Unlike a missing registry file, a missing list file fails the start.
        std::string reason =
            error.errorNumber() != 0 ? FileErrorText(error.errorNumber()) : error.reason();
        throw ServiceFailure(reason, "The program list file is " + Quoted(value.text) + " (" +
                                         std::string(kIniPathValue) + " in " +
                                         Quoted(RegistryFilePath().string()) + ")");
    } catch (const RefusedFileError& error) {
        throw ServiceFailure(error.what());
    }
}

// Failure is told by the exception, not by Started, which is true on every path.
void TTaskKeeper::ServiceStart(bool& Started) {
    Started = true;
    lines_ = ReadProgramList();
    // Every line is read before the first program starts.
    if (beforeFirstLine_) beforeFirstLine_();
    ProcessTable::StartOptions options;
    options.environment = environmentPointers_.data();
    options.onlyTrustedPrograms = RunningAsRoot();
    options.fileLimit = programFileLimit_;
    options.afterLine = afterLine_;
    ProcessTable::StartReport report = table_.Start(lines_, options);
    for (const auto& failure : report.failures) {
        if (lines_[failure.index].empty()) continue;  // a blank line starts nothing, by design
        // Only "not found" can come from a path cut at a blank, so other errors get no hint.
        std::string hint =
            failure.error == ENOENT ? QuoteHint(lines_[failure.index]) : std::string();
        JournalWarning("Cannot start " + LineName(failure.index) + ": " + failure.reason + hint);
    }
    if (!report.limit.empty()) {
        JournalError("Lines " + std::to_string(report.notStartedFrom + 1) + " to " +
                     std::to_string(lines_.size()) +
                     " of the program list were not started: " + report.limit);
    }
}

void TTaskKeeper::ServiceStop(bool& Stopped) {
    Stopped = true;
    for (std::size_t index : table_.TerminateAll(std::chrono::seconds(kStopGraceSeconds))) {
        JournalWarning("The program of " + LineName(index) + " did not end within " +
                       std::to_string(kStopGraceSeconds) +
                       " seconds of SIGTERM: it was killed with SIGKILL");
    }
}

// Returns true only when a program was reaped, which the event loop uses to refresh the status
// line. The entry is empty by then, but LineName reads lines_, so the message can still name the
// program.
bool TTaskKeeper::ReapIfEnded(std::size_t index) {
    std::optional<ExitStatus> status = table_.ReapIfEnded(index);
    if (!status) return false;
    std::string text =
        "The program of " + LineName(index) + " ended on its own " + HowItEnded(*status);
    if (status->Success()) {
        JournalInfo(text);
    } else {
        JournalWarning(text);
    }
    return true;
}

std::string TTaskKeeper::LineName(std::size_t index) const {
    return "line " + std::to_string(index + 1) + " " + Quoted(lines_[index]);
}

std::string TTaskKeeper::StatusText() const {
    return std::to_string(table_.startedCount()) + " of " + std::to_string(table_.size()) +
           " programs started";
}

std::string TTaskKeeper::RunningText() const {
    return std::to_string(table_.runningCount()) + " of " + std::to_string(table_.size()) +
           " programs running";
}

// Takes the total from lines_, not table_: the first call comes from beforeFirstLine_, before
// table_.Start has been given the lines.
std::string TTaskKeeper::StartingText(std::size_t linesDone) const {
    return "Starting programs: line " + std::to_string(linesDone) + " of " +
           std::to_string(lines_.size());
}

}  // namespace ftpd
