#pragma once
// What a writer run as root does with a file it puts into a folder that other users can
// change: they could replace the file there at any later time. Such folders are sometimes
// deliberate, so a data file is written with a warning, given once per file; the users
// file, which holds passwords, is refused unless the program was told otherwise.
#include <filesystem>
#include <functional>

namespace ftpd {

struct WriteTarget;

struct OpenFolderRules {
    bool allowSecrets = false;
    // Told the file's path (links resolved) once per file and process; nothing is said
    // when no one listens.
    std::function<void(const std::filesystem::path& file)> warn;
};

// Set once at start by each program.
void SetOpenFolderRules(OpenFolderRules rules);

// Called by the writers after FindWriteTarget, before anything is written. Throws
// FileError naming the file (links resolved) for secrets in such a folder unless allowed.
void CheckOpenFolder(const WriteTarget& target, bool secret);

// Whether CheckOpenFolder refused a secret since the rules were set.
bool SecretRefusedInOpenFolder();

inline constexpr const char* kSecretInOpenFolderReason =
    "it holds passwords, and its folder can be changed by other users";

}  // namespace ftpd
