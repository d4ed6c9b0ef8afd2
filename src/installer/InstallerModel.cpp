#include "installer/InstallerModel.h"

#include <stdexcept>
#include <system_error>

#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "platform/FileErrorText.h"
#include "platform/ProgramList.h"
#include "platform/RegistryFile.h"
#include "platform/SystemPaths.h"

namespace ftpd {

namespace fs = std::filesystem;

namespace {

// The service host, run as root, refuses files that others can change; whatever the umask,
// the files the installer writes must not be such files.
void KeepOthersFromWriting(const fs::path& path) {
    std::error_code error;
    fs::permissions(path, fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove, error);
}

InstallOutcome Failure(std::string text, std::string detail) {
    return {InstallOutcome::Kind::Failed, std::move(text), std::move(detail)};
}

InstallOutcome FileFailure(const FileError& error) {
    std::string reason = error.errorNumber() != 0 ? FileErrorText(error.errorNumber()) : error.reason();
    return Failure(WithFullStop(reason), error.what());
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
    if (!fs::is_regular_file(service, error)) {
        return {InstallOutcome::Kind::NoServiceHost, "No Sorrel TaskKeeper founded!", {}};
    }
    if (!fs::is_regular_file(server, error)) {
        return {InstallOutcome::Kind::NoServer, "No SorrelFTPD execution file founded!", {}};
    }

    // A line break would split the program's path into two lines of the list.
    if (serverDirectory_.find_first_of("\r\n") != std::string::npos) {
        return Failure(WithFullStop("Invalid filename"),
                       "The folder \u201C" + serverDirectory_ + "\u201D holds a line break, which a program list cannot hold");
    }
    const fs::path listFile = WindowsDirectory() / kProgramListFileName;
    try {
        WriteFileAtomically(listFile, ProgramListLine(server));
        KeepOthersFromWriting(listFile);
    } catch (const FileError& failure) {
        return FileFailure(failure);
    }

    const fs::path registryFile = RegistryFilePath();
    RegistryFile registry;
    try {
        registry = LoadRegistryFile(registryFile);
    } catch (const FileError& failure) {
        // Rewriting a registry that cannot be read would lose what it holds.
        return FileFailure(failure);
    } catch (const std::runtime_error& damaged) {
        return Failure(WithFullStop(damaged.what()), {});
    }
    try {
        registry.WriteString(kTaskKeeperKey, kIniPathValue, listFile.string());
        SaveRegistryFile(registryFile, registry);
        KeepOthersFromWriting(registryFile);
    } catch (const std::exception& failure) {
        return Failure("Failed to set data for '" + std::string(kIniPathValue) + "'", failure.what());
    }

    if (std::string why = launcher_.StartDetached(service, {"-install"}, directory_); !why.empty()) {
        return Failure(WithFullStop("Cannot start \u201C" + service.string() + "\u201D: " + why), {});
    }
    return {};
}

}  // namespace ftpd
