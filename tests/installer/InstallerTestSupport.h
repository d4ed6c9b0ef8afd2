/*
 * Gives each installer test a temporary folder with a file system root and an installer folder in
 * it, and points TASKKEEPER_ROOT at that root. A test builds the sandbox first, then places the
 * stub programs, runs the install and reads the files back. The variable belongs to the whole
 * process, so only one sandbox may be alive at a time: a second would redirect the first, and its
 * end would clear the variable for both.
 */
#pragma once
// A root of its own (TASKKEEPER_ROOT) and an installer folder for each test.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "TempFolder.h"

namespace ftpd::test {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened gives an empty string, not an error, so it looks the
// same as an empty file.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Creates missing parent folders, so a test can write the registry file before any install has
// made its folder. The stream is a temporary, closed before the function returns.
inline void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class InstallerSandbox {
public:
    // `folderName`: the installer's folder inside the sandbox (blanks welcome).
    explicit InstallerSandbox(const std::string& folderName = "ftp") {
        // Only "etc" is made; the folders for the registry and the unit file do not exist at the
        // start.
        fs::create_directories(root() / "etc");
        folder_ = base_ / folderName;
        fs::create_directories(folder_);
        ::setenv("TASKKEEPER_ROOT", root().c_str(), 1);
    }
    ~InstallerSandbox() { ::unsetenv("TASKKEEPER_ROOT"); }
    // A copy's destructor would clear the variable while the original still needs it.
    InstallerSandbox(const InstallerSandbox&) = delete;
    InstallerSandbox& operator=(const InstallerSandbox&) = delete;

    fs::path root() const { return base_ / "root"; }
    const fs::path& folder() const { return folder_; }
    fs::path listFile() const { return root() / "etc" / "ftpharborservice.ini"; }
    fs::path registryFile() const { return root() / "etc" / "taskkeeper" / "registry.reg"; }
    fs::path unitFile() const {
        return root() / "etc" / "systemd" / "system" / "TaskKeeper.service";
    }

    // The two programs the installer looks for; `service` can be the real one.
    void PlaceService(const fs::path& real = {}) {
        // Without a real program, a stub that does nothing is enough, as the recording launcher
        // never runs it.
        if (real.empty()) {
            WriteFile(folder_ / "service", "#!/bin/sh\n");
        } else {
            fs::copy_file(real, folder_ / "service", fs::copy_options::overwrite_existing);
        }
        fs::permissions(folder_ / "service", fs::perms(0755));
    }
    void PlaceServer() {
        WriteFile(folder_ / "ftpharbor", "#!/bin/sh\nexec sleep 1000\n");
        fs::permissions(folder_ / "ftpharbor", fs::perms(0755));
    }

    // The exact bytes of a new registry file. The path goes in unescaped, so it must hold no quote
    // or backslash.
    static std::string Registry(const std::string& iniPath) {
        return "Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
               "\"INIPath\"=\"" +
               iniPath + "\"\r\n\r\n";
    }

private:
    TempFolder base_{"tki"};
    fs::path folder_;
};

}  // namespace ftpd::test
