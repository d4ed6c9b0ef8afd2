#include "installer/InstallerModel.h"

#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FileLockSet.h"
#include "platform/CommandLine.h"
#include "platform/FileErrorText.h"
#include "platform/Journal.h"
#include "platform/ProgramList.h"
#include "platform/ProtectedFile.h"
#include "platform/RegistryFile.h"
#include "platform/SystemPaths.h"

namespace ftpd {

namespace fs = std::filesystem;

namespace {

// The service host, run as root, refuses files that others can change; whatever the umask,
// the files the installer writes must not be such files.
void KeepOthersFromWriting(const fs::path& path) {
    std::error_code error;
    fs::permissions(path, fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, error);
}

InstallOutcome Outcome(InstallOutcome::Kind kind, std::string text, std::string detail = {}) {
    InstallOutcome outcome;
    outcome.kind = kind;
    outcome.text = std::move(text);
    outcome.detail = std::move(detail);
    return outcome;
}

InstallOutcome Failure(std::string text, std::string detail) {
    return Outcome(InstallOutcome::Kind::Failed, std::move(text), std::move(detail));
}

InstallOutcome FileFailure(const FileError& error) {
    std::string reason =
        error.errorNumber() != 0 ? FileErrorText(error.errorNumber()) : error.reason();
    return Failure(WithFullStop(reason), error.what());
}

// Whether the service host reads `line` back as exactly one entry that splits into exactly
// `program`, and nothing else.
bool ReadsBackAs(const std::string& line, const std::string& program) {
    std::vector<std::string> entries = ParseProgramList(line);
    if (entries.size() != 1) return false;
    std::optional<std::vector<std::string>> arguments = SplitCommandLine(entries.front());
    return arguments && arguments->size() == 1 && arguments->front() == program;
}

bool HoldsControlBytes(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return true;
    }
    return false;
}

}  // namespace

std::string WithFullStop(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

InstallerModel::InstallerModel(fs::path installerDirectory, ServiceLauncher& launcher)
    : directory_(installerDirectory.string()), launcher_(launcher) {
    if (directory_.empty() || directory_.back() != '/') directory_ += '/';
    serverDirectory_ = directory_;
}

void InstallerModel::SetServerDirectory(const fs::path& folder) {
    serverDirectory_ = folder.string();
    if (serverDirectory_.empty() || serverDirectory_.back() != '/') serverDirectory_ += '/';
}

InstallOutcome InstallerModel::Install() {
    const fs::path service = directory_ + "service";
    const fs::path server = serverDirectory_ + "ftpharbor";
    std::error_code error;
    const auto missing = [](InstallOutcome::Kind kind, std::string text, const fs::path& program) {
        InstallOutcome outcome = Outcome(kind, std::move(text));
        outcome.missingProgram = program.filename().string();
        outcome.lookedIn = program.parent_path().string() + "/";
        return outcome;
    };
    if (!fs::is_regular_file(service, error))
        return missing(InstallOutcome::Kind::NoServiceHost, "No Sorrel TaskKeeper founded!", service);
    if (!fs::is_regular_file(server, error)) {
        return missing(InstallOutcome::Kind::NoServer, "No SorrelFTPD execution file founded!",
                       server);
    }

    // The line must come back from the list file, through the service host's own reading
    // and splitting, as exactly the FTP server's path.
    const std::string line = ProgramListLine(server);
    if (HoldsControlBytes(serverDirectory_) || !ReadsBackAs(line, server.string())) {
        // The folder's name as the journal would show it, so the offending byte can be seen.
        InstallOutcome refused = Failure(WithFullStop("Invalid filename"), {});
        refused.unreadableFolder = EscapeControls(serverDirectory_);
        return refused;
    }

    // The registry first: when it cannot be used, the install stops before anything changes.
    const fs::path listFile = WindowsDirectory() / kProgramListFileName;
    const fs::path registryFile = RegistryFilePath();
    RegistryFile registry;
    // Both files, from their reads to their writes, as every writer holds them.
    std::vector<FileLock> locks;
    try {
        locks = LockFiles({registryFile, listFile});
        registry = LoadRegistryFile(registryFile);
        registry.WriteString(kTaskKeeperKey, kIniPathValue, listFile.string());
    } catch (const DamagedRegistryError& damaged) {
        // Rewriting a registry that cannot be read would lose what it holds.
        return Failure(WithFullStop(damaged.what()), {});
    } catch (const FileError& failure) {
        return FileFailure(failure);
    } catch (const std::invalid_argument& failure) {
        return Failure("Failed to set data for '" + std::string(kIniPathValue) + "'",
                       failure.what());
    } catch (const std::runtime_error& refused) {  // no regular file, or too large
        return Failure(WithFullStop(refused.what()), {});
    }

    // The list file as it was, to put back should the registry not take the new value.
    std::optional<std::string> previousList;
    std::error_code ignored;
    const bool listExisted = fs::exists(fs::symlink_status(listFile, ignored));
    try {
        previousList = ReadProtectedFile(listFile, false);
    } catch (const std::runtime_error&) {
        // Missing, or no file to keep: writing it below replaces it or says why it cannot.
    }
    try {
        WriteFileAtomically(listFile, line);
        KeepOthersFromWriting(listFile);
    } catch (const FileError& failure) {
        return FileFailure(failure);
    }
    try {
        SaveRegistryFile(registryFile, registry);
        KeepOthersFromWriting(registryFile);
    } catch (const std::exception& failure) {
        try {
            if (previousList) {
                WriteFileAtomically(listFile, *previousList);
            } else if (!listExisted) {
                fs::remove(listFile, ignored);
            }
        } catch (const FileError&) {
            // The registry's failure is the one to report.
        }
        return Failure("Failed to set data for '" + std::string(kIniPathValue) + "'",
                       failure.what());
    }
    locks.clear();

    // The service host, run as root, starts no program that others could change.
    std::optional<UntrustedPart> untrusted = FindUntrustedPart(server);

    if (std::string why = launcher_.StartDetached(service, {"-install"}, directory_);
        !why.empty()) {
        return Failure(WithFullStop("Cannot start \u201C" + service.string() + "\u201D: " + why),
                       {});
    }
    InstallOutcome started;
    started.untrusted = std::move(untrusted);
    return started;
}

}  // namespace ftpd
