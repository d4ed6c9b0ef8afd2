#pragma once
#include <filesystem>
#include <optional>

namespace ftpd {

// The folder of the FTP server that the installed service starts: INIPath of the registry
// file names the program list file, as the service host reads them; of its programs, the
// first named ftpharbor, else the first. nullopt when no service is set up or the folder
// is gone. Never throws: an unreadable file is the same as none.
std::optional<std::filesystem::path> InstalledServerFolder();

// Whether `folder` is where the FTP server's files live: it holds the ftpharbor program,
// the start-up list or a definition, users, allow or virtual file system file.
bool LooksLikeServerFolder(const std::filesystem::path& folder);

}  // namespace ftpd
