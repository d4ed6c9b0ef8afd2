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

InstallOutcome Failure(std::string text, std::string detail) {
    return {InstallOutcome::Kind::Failed, std::move(text), std::move(detail), {}};
}

InstallOutcome FileFailure(const FileError& error) {
    std::string reason =
        error.errorNumber() != 0 ? FileErrorText(error.errorNumber()) : error.reason();
    return Failure(WithFullStop(reason), error.what());
}

std::string Quoted(const std::string& text, bool chinese) {
    return chinese ? "\u300C" + text + "\u300D" : "\u201C" + text + "\u201D";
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

std::string UnreadableFolderText(const std::string& folder, bool chinese) {
    // The folder's name as the journal would show it, so the offending byte can be seen.
    const std::string shown = Quoted(EscapeControls(folder), chinese);
    if (chinese) {
        return "服務主機無法從程式清單讀回 FTP 伺服器的路徑：資料夾" + shown +
               "的名稱含有控制字元 (例如 Ctrl+Z 或換行)。請將 FTP "
               "伺服器移到名稱不含控制字元的資料夾。";
    }
    return "The service host could not read the FTP server's path back from the program list: the "
           "folder " +
           shown +
           " holds a control character (such as Ctrl+Z or a line break) in its name. Move the FTP "
           "server to a "
           "folder whose name holds none.";
}

std::string UntrustedText(const UntrustedPart& part, bool chinese) {
    using Why = UntrustedPart::Why;
    if (chinese) {
        std::string why = part.why == Why::OtherOwner
                              ? "擁有者是使用者 " + std::to_string(part.owner) + "，不是 root"
                          : part.why == Why::GroupWritable ? "它的群組可以寫入"
                                                           : "所有使用者都可以寫入";
        return "以 root 身分執行的服務主機將拒絕啟動 FTP 伺服器：root 以外的使用者可以變更" +
               Quoted(part.path.string(), true) + " (" + why +
               ")。請將它的擁有者改為 root，並只讓 root 可以寫入。";
    }
    return "The service host, which runs as root, will refuse to start the FTP server: users other "
           "than root can "
           "change " +
           Quoted(part.path.string(), false) + " (" + part.reason +
           "). Make it belong to root and writable by root alone.";
}

}  // namespace

std::string WithFullStop(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

InstallerModel::InstallerModel(fs::path installerDirectory, ServiceLauncher& launcher, bool chinese)
    : directory_(installerDirectory.string()), launcher_(launcher), chinese_(chinese) {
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
        return {InstallOutcome::Kind::NoServiceHost, "No Sorrel TaskKeeper founded!", {}, {}};
    }
    if (!fs::is_regular_file(server, error)) {
        return {InstallOutcome::Kind::NoServer, "No SorrelFTPD execution file founded!", {}, {}};
    }

    // The line must come back from the list file, through the service host's own reading
    // and splitting, as exactly the FTP server's path.
    const std::string line = ProgramListLine(server);
    if (HoldsControlBytes(serverDirectory_) || !ReadsBackAs(line, server.string())) {
        return Failure(WithFullStop("Invalid filename"),
                       UnreadableFolderText(serverDirectory_, chinese_));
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
    } catch (const FileError& failure) {
        // Rewriting a registry that cannot be read would lose what it holds.
        return FileFailure(failure);
    } catch (const std::invalid_argument& failure) {
        return Failure("Failed to set data for '" + std::string(kIniPathValue) + "'",
                       failure.what());
    } catch (const std::runtime_error& damaged) {
        return Failure(WithFullStop(damaged.what()), {});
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
    std::string warning;
    if (std::optional<UntrustedPart> part = FindUntrustedPart(server))
        warning = UntrustedText(*part, chinese_);

    if (std::string why = launcher_.StartDetached(service, {"-install"}, directory_);
        !why.empty()) {
        return Failure(WithFullStop("Cannot start \u201C" + service.string() + "\u201D: " + why),
                       {});
    }
    InstallOutcome started;
    started.warning = std::move(warning);
    return started;
}

}  // namespace ftpd
