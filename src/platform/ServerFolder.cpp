/*
 * Follows a chain of files to the server's folder: the registry file gives the path of the program
 * list, each line of the list is split into arguments, and the folder of the chosen line's first
 * argument is the answer. A break anywhere in the chain gives nullopt. A separate test judges a
 * folder by the names of its entries alone.
 */
#include "platform/ServerFolder.h"

#include <string>
#include <system_error>
#include <vector>

#include "formats/FileIO.h"
#include "platform/CommandLine.h"
#include "platform/ProgramList.h"
#include "platform/RegistryFile.h"
#include "platform/SystemPaths.h"

namespace ftpd {
namespace fs = std::filesystem;

std::optional<fs::path> InstalledServerFolder() {
    try {
        const RegistryFile registry = LoadRegistryFile(RegistryFilePath());
        const RegistryFile::StringRead value = registry.ReadString(kTaskKeeperKey, kIniPathValue);
        if (value.status != RegistryFile::ReadStatus::Found || value.text.empty())
            return std::nullopt;
        const std::optional<std::string> list = ReadWholeFile(fs::path(value.text));
        if (!list) return std::nullopt;
        std::optional<fs::path> first;
        std::optional<fs::path> server;
        for (const std::string& line : ParseProgramList(*list)) {
            const auto arguments = SplitCommandLine(line);
            if (!arguments || arguments->empty()) continue;
            // The path INIPath holds was opened as stored; each program path is likewise taken as
            // written, without the relocated root.
            const fs::path program((*arguments)[0]);
            if (!first) first = program;
            if (!server && program.filename() == "ftpharbor") server = program;
        }
        const std::optional<fs::path> chosen = server ? server : first;
        // A relative program path is refused, as its folder would depend on this process's working
        // directory.
        if (!chosen || !chosen->is_absolute()) return std::nullopt;
        std::error_code error;
        if (!fs::is_directory(chosen->parent_path(), error)) return std::nullopt;
        return chosen->parent_path();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool LooksLikeServerFolder(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        // "site.ftpd" has the extension ".ftpd", while a file named just ".ftpd" has none and does
        // not count.
        const fs::path extension = name.extension();
        if (name == "ftpharbor" || name == "ftpharbor.startup" || extension == ".ftpd" ||
            extension == ".vfs" || extension == ".user" || extension == ".allow") {
            return true;
        }
    }
    return false;
}

}  // namespace ftpd
