#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ftpd {

// Permissions of a file that does not exist yet. An existing file always keeps its own
// mode and owner.
enum class NewFileMode {
    Default,    // 0666 less the umask
    OwnerOnly,  // 0600: the users file holds passwords in plain text
};

// Reads a whole file as bytes. A missing file gives nullopt; any other failure
// (a folder, no access, an I/O error) throws FileError.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file's contents with `bytes`: written to a temporary file in the same
// folder, flushed, then renamed over the target, so a failure or a crash leaves the old
// file whole. A target that is a symbolic link is followed and its target replaced.
// Throws FileError naming `path` on any failure; the temporary file is removed.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         NewFileMode mode = NewFileMode::Default);

}  // namespace ftpd
