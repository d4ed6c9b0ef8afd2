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

// Writes a file in pieces with the guarantees of WriteFileAtomically: the bytes go to a
// temporary file beside the target, and only Commit() puts them in the target's place.
// A writer destroyed without a successful Commit() removes its temporary file.
// Every failure throws FileError naming the path given here.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path,
                              NewFileMode mode = NewFileMode::Default);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    [[noreturn]] void Fail(int errorNumber);
    void Discard() noexcept;

    std::filesystem::path path_;    // as the caller named it, for messages
    std::filesystem::path target_;  // symbolic links resolved
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string buffer_;
    bool done_ = false;
};

}  // namespace ftpd
