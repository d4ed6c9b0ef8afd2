#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ChangeRecord.h"
#include "Descriptor.h"
#include "FileLock.h"
#include "lists/LargeMemory.h"

namespace ftpd {

// Permissions of a file that does not exist yet. An existing file always keeps its own
// mode and owner.
enum class NewFileMode {
    Default,    // 0666 less the umask
    OwnerOnly,  // 0600: the users file holds passwords in plain text
    // 0600 whatever the old file's mode: the contents are secret (an export of passwords)
    // and an existing file readable by others must not keep showing them.
    AlwaysOwnerOnly,
};

// Where the folder refuses the temporary file but the file itself may be written.
enum class FolderRefuses {
    Fail,            // data files: the atomic replace or nothing; the message blames the folder
    RewriteInPlace,  // the definition file and the start-up list: rewritten in place
};

// Why a write failed when the folder, not the file, refused it.
inline constexpr const char* kFolderNotWritableReason =
    "its folder cannot be written, and the file is replaced through a new file made there";
// A data file that is a folder, a pipe, a device.
inline constexpr const char* kNotRegularReason = "it is not a regular file";

// Reads a whole file as bytes. A missing file gives nullopt; any other failure
// (a folder, no access, an I/O error) throws FileError. Anything but a regular file (a
// pipe that would never end or block the reader, a device) is refused, unless `anyKind`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, bool anyKind = false);

// Bytes read whole into memory that is advised for huge pages and not cleared first: for a
// big input read once (a CSV import), which then costs a few page faults, not thousands.
class LargeBytes {
public:
    std::string_view view() const { return {data_.get(), size_}; }
    // Hands the memory over (it holds at least size() bytes), for a reader that keeps it.
    LargeArray<char> Release() { return std::move(data_); }
    std::size_t size() const { return size_; }

private:
    friend LargeBytes ReadToEnd(int fd, std::size_t sizeHint, const std::filesystem::path& name);
    LargeArray<char> data_;
    std::size_t size_ = 0;
};

// ReadWholeFile's rules, into LargeBytes.
std::optional<LargeBytes> ReadWholeFileLarge(const std::filesystem::path& path,
                                             bool anyKind = false);
// Everything `fd` gives until its end (standard input, a pipe); `sizeHint` sizes the first
// room. Throws FileError naming `name`.
LargeBytes ReadToEnd(int fd, std::size_t sizeHint, const std::filesystem::path& name);

// The one read of every file reader: up to `room` bytes from where `fd` stands, 0 at its
// end; a read cut short by a signal is made again. Throws FileError naming `path`.
std::size_t ReadSome(int fd, char* into, std::size_t room, const std::filesystem::path& path);
// `size` bytes from offset `at` unless the file ends first; returns how many were read.
// Throws FileError naming `path`.
std::size_t ReadAt(int fd, char* into, std::size_t size, std::uint64_t at,
                   const std::filesystem::path& path);
// Back to the start of the file open at `fd`, for a second read; throws FileError.
void RewindForReading(int fd, const std::filesystem::path& path);

// The descriptor of a regular file opened for reading (never blocking on a pipe), or -1
// when the file does not exist. Throws FileError naming `path` for anything else.
int OpenRegularForReading(const std::filesystem::path& path);

// The file a write to `path` replaces: symbolic links followed, dangling ones too.
// Throws FileError naming `path` for a loop or an unreadable link.
std::filesystem::path ResolveWriteLinks(const std::filesystem::path& path);

// Replaces the file's contents with `bytes`: written to a temporary file in the same
// folder, flushed, then renamed over the target, so a failure or a crash leaves the old
// file whole. A target that is a symbolic link is followed and its target replaced, by
// the rules of WriteTarget.h; run as root, OpenFolder.h's rules apply to its folder.
// Throws FileError naming `path` on any failure; the temporary file is removed.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         NewFileMode mode = NewFileMode::Default,
                         FolderRefuses folderRefuses = FolderRefuses::Fail);

// Writes a file in pieces with the guarantees of WriteFileAtomically: the bytes go to a
// temporary file beside the target, and only Commit() puts them in the target's place.
// A writer destroyed without a successful Commit() removes its temporary file.
// Every failure throws FileError naming the path given here.
//
// The writer holds the file's lock (FileLock.h) from construction to the end, and under
// it removes the temporary files an earlier writer of the same file left behind when it
// was killed: while the lock is held, no live writer owns one.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path, NewFileMode mode = NewFileMode::Default,
                              FolderRefuses folderRefuses = FolderRefuses::Fail);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    // Writes out what waits in memory and gives that memory back, for a writer kept open
    // while others are prepared (a rename prepares three files before it commits one).
    void ReleaseBuffer();
    void Commit();

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    [[noreturn]] void Fail(int errorNumber);
    void Discard() noexcept;
    void CommitInPlace();
    void StartComparing(bool exists, NewFileMode mode, const struct stat& old);
    bool SameAsOld();
    bool LeaveAsItIs();
    void Stage();

    FileLock lock_;
    std::filesystem::path path_;    // as the caller named it, for messages
    std::filesystem::path target_;  // symbolic links resolved, for messages
    Descriptor folder_{-1};         // every change is made in this folder, held open
    std::string name_;              // the file's name in it
    std::string temp_;              // the temporary file's name in it
    std::uint64_t oldSize_ = 0;
    std::uint64_t written_ = 0;     // bytes of the new content so far
    bool mayBeSame_ = false;        // an old file the new content may equal
    NewFileMode mode_;
    FolderRefuses folderRefuses_;
    std::string key_;               // the record's name for the file
    FileChange change_;
    int fd_ = -1;
    std::string buffer_;
    bool done_ = false;
    bool inPlace_ = false;  // fd_ is the target itself; everything is written at Commit
};

}  // namespace ftpd
