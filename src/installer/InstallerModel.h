#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProtectedFile.h"

namespace ftpd {

// Starts `service -install` without waiting for it (the service host shows its own result).
class ServiceLauncher {
public:
    virtual ~ServiceLauncher() = default;
    // Empty when the program started, else the system's reason why not.
    virtual std::string StartDetached(const std::filesystem::path& program,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& workingDirectory) = 0;
};

// What a click on Install came to, for the window to show.
struct InstallOutcome {
    enum class Kind {
        Started,        // files written, `service -install` started; nothing to show
        NoServiceHost,  // plain message, then the program ends
        NoServer,       // plain message, then the program ends
        Failed,         // error message; the window stays open
    };
    Kind kind = Kind::Started;
    std::string text;    // the message, exactly as shown
    std::string detail;  // what failed on which file, shown below it (may be empty)
    // For NoServiceHost and NoServer: the program looked for and the folder it was looked
    // for in (with its trailing "/"), which the window shows beside the message.
    std::string missingProgram;
    std::string lookedIn;
    // For Failed on a folder name the program list cannot hold: that folder, its control
    // characters escaped; the window says why in its own words.
    std::string unreadableFolder;
    // For Started: a part of the FTP server's path that users other than root can change;
    // the service host, running as root, will refuse to start the server from there.
    std::optional<UntrustedPart> untrusted;

    bool EndsProgram() const { return kind == Kind::NoServiceHost || kind == Kind::NoServer; }
};

// The install of TaskKeeperMng, without a window: checks that `service` and `ftpharbor` sit
// in the installer's folder, writes the program list file naming `ftpharbor`, sets INIPath
// to that file, and starts `service -install` from the installer's folder.
class InstallerModel {
public:
    InstallerModel(std::filesystem::path installerDirectory, ServiceLauncher& launcher);

    InstallOutcome Install();

    // The folder with a trailing "/".
    const std::string& installerDirectory() const { return directory_; }

    // Where ftpharbor is looked for and named from, when it is not the installer's own
    // folder (the installer of the package lives apart from the server).
    void SetServerDirectory(const std::filesystem::path& folder);
    const std::string& serverDirectory() const { return serverDirectory_; }

private:
    std::string directory_;
    std::string serverDirectory_;
    ServiceLauncher& launcher_;
};

// `text` with a full stop added when its last character sorts after the full stop, as an
// error the program did not handle is shown ("File access denied" gets one, a text ending in
// a quotation mark does not).
std::string WithFullStop(std::string text);

}  // namespace ftpd
