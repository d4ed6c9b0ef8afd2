#include "service/TTaskKeeper.h"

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

RegistryFile ReadRegistry(bool strict) {
    fs::path path = RegistryFilePath();
    try {
        return ParseRegistryFile(path, ReadProtectedFile(path, strict));
    } catch (const FileError& error) {
        if (error.errorNumber() == ENOENT) return {};  // no key, no value
        throw ServiceFailure(error.what());
    } catch (const UnsafeFileError& error) {
        throw ServiceFailure(error.what());
    } catch (const std::runtime_error& error) {  // damaged
        throw ServiceFailure(error.what());
    }
}

}  // namespace

TTaskKeeper::TTaskKeeper() {
    // The programs get the service's environment, less systemd's notification socket:
    // their messages are not the service's.
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "NOTIFY_SOCKET=", 14) == 0) continue;
        environment_.emplace_back(*variable);
    }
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
    if (TrimControls(value.text).empty()) return {};
    // The name as stored, blanks and all: the file must be found under exactly that name.
    const fs::path listPath(value.text);
    try {
        return ParseProgramList(ReadProtectedFile(listPath, strict));
    } catch (const FileError& error) {
        std::string reason = error.errorNumber() != 0 ? FileErrorText(error.errorNumber()) : error.reason();
        throw ServiceFailure(reason, "The program list file is " + Quoted(value.text) + " (" +
                                         std::string(kIniPathValue) + " in " +
                                         Quoted(RegistryFilePath().string()) + ")");
    } catch (const UnsafeFileError& error) {
        throw ServiceFailure(error.what());
    }
}

void TTaskKeeper::ServiceStart(bool& Started) {
    Started = true;
    std::vector<std::string> lines = ReadProgramList();
    // Every line is read before the first program starts.
    for (const auto& failure : table_.Start(lines, environmentPointers_.data())) {
        if (lines[failure.index].empty()) continue;  // a blank line starts nothing, by design
        JournalWarning("Cannot start line " + std::to_string(failure.index + 1) + " " +
                       Quoted(lines[failure.index]) + ": " + failure.reason);
    }
}

void TTaskKeeper::ServiceStop(bool& Stopped) {
    Stopped = true;
    table_.TerminateAll(std::chrono::seconds(kStopGraceSeconds));
}

std::string TTaskKeeper::StatusText() const {
    return std::to_string(table_.StartedCount()) + " of " + std::to_string(table_.size()) +
           " programs started";
}

}  // namespace ftpd
