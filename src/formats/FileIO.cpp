#include "FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "ChangeRecord.h"
#include "FileError.h"
#include "OpenFolder.h"
#include "StagedFiles.h"
#include "WriteTarget.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr int kMaxLinkDepth = 40;

[[noreturn]] void ThrowRead(const fs::path& path, int err) {
    throw FileError(FileError::Operation::Read, path, err);
}

// The file a write to `path` must replace: symbolic links are followed, also dangling
// ones, so that the link stays and its target receives the new contents.
fs::path ResolveLinks(const fs::path& path, const fs::path& named) {
    fs::path current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
            if (n < 0) throw FileError(FileError::Operation::Write, named, errno);
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);  // the link changed or reports no size
        }
        fs::path next(target);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw FileError(FileError::Operation::Write, named, ELOOP);
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kSuffixLength = 8;

std::string TempPrefix(const std::string& name) {
    // Stay within the 255-byte name limit whatever the target's name.
    return "." + name.substr(0, 200) + std::string(kTempMark);
}

bool IsSuffix(std::string_view text) {
    if (text.size() != kSuffixLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Temporary files of `name` that a killed writer of ours left behind in `folder`. Called
// under the lock, when no live writer of this file can own one. Only our own regular
// files go: a name another user planted in a shared folder is theirs to keep.
void RemoveStaleTemporaries(int folder, const std::string& name) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(fd), ::closedir);
    if (!entries) {
        ::close(fd);
        return;
    }
    const std::string prefix = TempPrefix(name);
    while (const struct dirent* entry = ::readdir(entries.get())) {
        const std::string_view found(entry->d_name);
        if (found.size() != prefix.size() + kSuffixLength || !found.starts_with(prefix)) continue;
        if (!IsSuffix(found.substr(prefix.size()))) continue;
        struct stat st {};
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(folder, entry->d_name, 0);
    }
}

// A file prepared by an earlier step of a staged command, read as the file would be.
int MemoryFile(const std::string& bytes, const fs::path& path) {
    Descriptor fd(::memfd_create("staged", MFD_CLOEXEC));
    if (fd.get() < 0) ThrowRead(path, errno);
    for (std::string_view rest = bytes; !rest.empty();) {
        const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowRead(path, errno);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::lseek(fd.get(), 0, SEEK_SET) != 0) ThrowRead(path, errno);
    return fd.release();
}

// Opens a file for reading without ever blocking on a pipe, and refuses anything but a
// regular file unless `anyKind`. -1 with errno ENOENT for a missing file.
int OpenForReading(const fs::path& path, bool anyKind) {
    if (StageIsOpen())
        if (const std::string* staged = StagedBytes(path)) return MemoryFile(*staged, path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return -1;
        ThrowRead(path, errno);
    }
    Descriptor guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowRead(path, errno);
    if (S_ISDIR(st.st_mode)) ThrowRead(path, EISDIR);
    if (!anyKind && !S_ISREG(st.st_mode))
        throw FileError(FileError::Operation::Read, path, kNotRegularReason);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return guard.release();
}

// `size` bytes at `at`; false when the file ends before them or cannot be read.
bool ReadExactlyAt(int fd, char* into, std::size_t size, std::uint64_t at) {
    try {
        return ReadAt(fd, into, size, at, fs::path()) == size;
    } catch (const FileError&) {
        return false;
    }
}

// Straight from the kernel's generator for every name: nobody who watches the folder can
// tell the next one.
std::string RandomSuffix() {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[kSuffixLength];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        got += static_cast<std::size_t>(n);
    }
    std::string suffix(kSuffixLength, '0');
    for (std::size_t i = 0; i < kSuffixLength; ++i) suffix[i] = digits[bytes[i] % 36];
    return suffix;
}

}  // namespace

std::size_t ReadSome(int fd, char* into, std::size_t room, const fs::path& path) {
    for (;;) {
        const ssize_t n = ::read(fd, into, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowRead(path, errno);
    }
}

std::size_t ReadAt(int fd, char* into, std::size_t size, std::uint64_t at, const fs::path& path) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowRead(path, errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void RewindForReading(int fd, const fs::path& path) {
    if (::lseek(fd, 0, SEEK_SET) != 0) ThrowRead(path, errno);
}

int OpenRegularForReading(const fs::path& path) { return OpenForReading(path, false); }

fs::path ResolveWriteLinks(const fs::path& path) { return ResolveLinks(path, path); }

std::optional<std::string> ReadWholeFile(const fs::path& path, bool anyKind) {
    Descriptor fd(OpenForReading(path, anyKind));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowRead(path, errno);

    std::string bytes;
    std::size_t chunk = 1 << 16;
    // Room for the whole file and the read that finds its end: the string never moves, so
    // a big file is neither copied nor held twice.
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size) + chunk);
    for (;;) {
        std::size_t used = bytes.size();
        bytes.resize(used + chunk);
        const std::size_t n = ReadSome(fd.get(), bytes.data() + used, chunk, path);
        bytes.resize(used + n);
        if (n == 0) break;
    }
    return bytes;
}

LargeBytes ReadToEnd(int fd, std::size_t sizeHint, const fs::path& name) {
    LargeBytes bytes;
    // One byte more than the hint, so that the read finding the end needs no new room.
    std::size_t capacity = std::max<std::size_t>(sizeHint + 1, 1 << 16);
    bytes.data_ = MakeLargeArray<char>(capacity);
    for (;;) {
        if (bytes.size_ == capacity) {
            const std::size_t larger = DoubledCount(capacity);
            LargeArray<char> grown = MakeLargeArray<char>(larger);
            std::memcpy(grown.get(), bytes.data_.get(), bytes.size_);
            bytes.data_ = std::move(grown);
            capacity = larger;
        }
        const std::size_t n =
            ReadSome(fd, bytes.data_.get() + bytes.size_, capacity - bytes.size_, name);
        if (n == 0) return bytes;
        bytes.size_ += n;
    }
}

std::optional<LargeBytes> ReadWholeFileLarge(const fs::path& path, bool anyKind) {
    Descriptor fd(OpenForReading(path, anyKind));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowRead(path, errno);
    const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
    return ReadToEnd(fd.get(), sized ? static_cast<std::size_t>(st.st_size) : 0, path);
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, NewFileMode mode,
                         FolderRefuses folderRefuses) {
    AtomicFileWriter writer(path, mode, folderRefuses);
    writer.Write(bytes);
    writer.Commit();
}

AtomicFileWriter::AtomicFileWriter(fs::path path, NewFileMode mode, FolderRefuses folderRefuses)
    : lock_(path), path_(std::move(path)), mode_(mode), folderRefuses_(folderRefuses) {
    target_ = ResolveLinks(path_, path_);
    WriteTarget where = FindWriteTarget(path_);
    if (where.folder.get() < 0) {
        if (where.error == ENOENT) {
            const fs::path folder = target_.parent_path();
            std::string shown = folder.empty() ? std::string(".") : folder.string();
            throw FileError(FileError::Operation::Write, path_, ENOENT,
                            "the folder \u201C" + shown + "\u201D does not exist");
        }
        Fail(where.error);
    }
    CheckOpenFolder(where, mode != NewFileMode::Default);
    folder_ = std::move(where.folder);
    name_ = std::move(where.name);
    if (lock_.held()) RemoveStaleTemporaries(folder_.get(), name_);

    struct stat old {};
    bool exists = ::fstatat(folder_.get(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) Fail(errno);
    if (exists && S_ISDIR(old.st_mode)) Fail(EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        throw FileError(FileError::Operation::Write, path_, kNotRegularReason);
    // Renaming bypasses the file's own write permission; a file that could not be
    // opened for writing must not be replaced either.
    if (exists && ::faccessat(folder_.get(), name_.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);
    StartComparing(exists, mode, old);

    const std::string prefix = TempPrefix(name_);
    ::mode_t createMode = mode == NewFileMode::Default ? 0666 : 0600;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = prefix + RandomSuffix();
        // O_EXCL also refuses a link planted at the name, dangling or not.
        fd_ = ::openat(folder_.get(), temp_.c_str(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int err = errno;
        temp_.clear();
        if (err == EACCES || err == EPERM) {
            // The file may be writable while its folder is not.
            if (exists && folderRefuses == FolderRefuses::RewriteInPlace) {
                fd_ = ::openat(folder_.get(), name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
                if (fd_ < 0) Fail(errno);
                inPlace_ = true;
                return;
            }
            throw FileError(FileError::Operation::Write, path_, err, kFolderNotWritableReason);
        }
        Fail(err);
    }

    if (exists) {
        // Keep the owner (possible as root) and then the mode, which chown may clear.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && (errno != EPERM || ::geteuid() == 0))
                Fail(errno);
        }
        if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
    }
    // After fchown, which may clear it: secrets end readable by the owner alone.
    if (mode == NewFileMode::AlwaysOwnerOnly && ::fchmod(fd_, 0600) != 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!done_ && !temp_.empty() && !inPlace_) ::unlinkat(folder_.get(), temp_.c_str(), 0);
    done_ = true;
}

void AtomicFileWriter::Fail(int errorNumber) {
    Discard();
    throw FileError(FileError::Operation::Write, path_, errorNumber);
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (done_) return;
    if (inPlace_) {  // the old contents stay whole until every new byte is known
        buffer_.append(bytes);
        return;
    }
    if (buffer_.size() + bytes.size() <= kWriteBuffer) {
        // The whole buffer at once: growing it copies what it holds, and pages not written
        // to cost nothing.
        if (buffer_.capacity() == 0) buffer_.reserve(kWriteBuffer);
        buffer_.append(bytes);
        return;
    }
    Flush();
    if (bytes.size() >= kWriteBuffer) {
        WriteOut(bytes);
    } else {
        buffer_.reserve(kWriteBuffer);
        buffer_.append(bytes);
    }
}

void AtomicFileWriter::ReleaseBuffer() {
    if (done_ || inPlace_) return;  // in place, the old contents stay whole until Commit
    Flush();
    std::string().swap(buffer_);
}

void AtomicFileWriter::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

// A file that would get the bytes it holds is left alone at Commit. Only a new content of
// the old size can be the same, so only then is the old file read again to compare: an
// addition or a removal costs nothing more.
void AtomicFileWriter::StartComparing(bool exists, NewFileMode mode, const struct stat& old) {
    key_ = StageKey(target_);
    change_.file = path_;
    change_.existed = exists;
    change_.secret = mode != NewFileMode::Default;
    oldSize_ = exists ? static_cast<std::uint64_t>(old.st_size) : 0;
    // An export of passwords must also take an old file's looser mode away.
    mayBeSame_ = exists && !(mode == NewFileMode::AlwaysOwnerOnly && (old.st_mode & 077) != 0);
    if (exists && (CurrentChangeRules().keepBytes || StageIsOpen())) {
        Descriptor fd(::openat(folder_.get(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0) Fail(errno);
        change_.before.emplace(ReadToEnd(fd.get(), oldSize_, path_).view());
    }
}

// Whether the old file holds exactly the `written_` bytes of the new one, which are in
// buffer_ (in place) or in the temporary file.
bool AtomicFileWriter::SameAsOld() {
    if (!mayBeSame_ || written_ != oldSize_) return false;
    if (change_.before) return *change_.before == change_.after;
    Descriptor old(::openat(folder_.get(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (old.get() < 0) return false;
    std::string oldChunk(std::min<std::uint64_t>(oldSize_, kWriteBuffer), '\0');
    std::string newChunk(inPlace_ ? 0 : oldChunk.size(), '\0');
    for (std::uint64_t at = 0; at < oldSize_;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(oldChunk.size(), oldSize_ - at));
        if (!ReadExactlyAt(old.get(), oldChunk.data(), want, at)) return false;
        const char* fresh = buffer_.data() + at;
        if (!inPlace_) {
            if (!ReadExactlyAt(fd_, newChunk.data(), want, at)) return false;
            fresh = newChunk.data();
        }
        if (std::memcmp(oldChunk.data(), fresh, want) != 0) return false;
        at += want;
    }
    // Nothing may follow: the old file grew since it was looked at.
    char extra = 0;
    return ::pread(old.get(), &extra, 1, static_cast<off_t>(oldSize_)) == 0;
}

// Records what this writer did; true when the file is to be left as it is.
bool AtomicFileWriter::LeaveAsItIs() {
    change_.changed = !SameAsOld();
    const bool leave = !change_.changed || CurrentChangeRules().dryRun;
    RecordWrite(key_, std::move(change_));
    return leave;
}

// A staged command's write: recorded and kept for CommitStage(), the file left alone.
void AtomicFileWriter::Stage() {
    // The stage's commands keep the bytes (ChangeRules::keepBytes), so the record compares
    // the disk's bytes with the last staged ones.
    std::string bytes = change_.after;
    const std::string* staged = StagedBytes(path_);
    change_.changed = staged ? *staged != bytes : !SameAsOld();
    RecordWrite(key_, std::move(change_));
    StageWrite(key_, path_, std::move(bytes), mode_, folderRefuses_);
    Discard();
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
    const auto from = static_cast<off_t>(written_);
    written_ += bytes.size();
    if (CurrentChangeRules().keepBytes || StageIsOpen()) change_.after.append(bytes);
    // A staged step's bytes are kept above, and only the stage's commit writes the file:
    // writing each step's whole file to disk as well, to throw it away, was a third of
    // an apply's time.
    if (StageIsOpen()) return;
    const std::size_t size = bytes.size();
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // The disk starts on these bytes while the next are made, so that the fsync at the
    // end waits for the last ones only. A hint: where it is not had, fsync does it all.
    // Not for a dry run's file, which is not kept: nothing waits for it.
    if (size > 0 && !CurrentChangeRules().dryRun)
        ::sync_file_range(fd_, from, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

// The fallback where the folder refuses new files: the space is reserved first, so a
// full disk stops the write before any old byte is overwritten.
void AtomicFileWriter::CommitInPlace() {
    written_ = buffer_.size();
    if (CurrentChangeRules().keepBytes || StageIsOpen()) change_.after = buffer_;
    if (StageIsOpen()) return Stage();
    if (LeaveAsItIs()) {
        Discard();
        return;
    }
    const auto size = static_cast<off_t>(buffer_.size());
    if (size > 0) {
        int err = ::posix_fallocate(fd_, 0, size);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) Fail(err);
    }
    std::string_view rest = buffer_;
    off_t at = 0;
    while (!rest.empty()) {
        ssize_t n = ::pwrite(fd_, rest.data(), rest.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    if (::ftruncate(fd_, size) != 0) Fail(errno);
    if (::fsync(fd_) != 0) Fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
    done_ = true;
}

void AtomicFileWriter::Commit() {
    if (done_) return;
    if (inPlace_) return CommitInPlace();
    Flush();
    if (StageIsOpen()) return Stage();
    if (LeaveAsItIs()) {
        Discard();
        return;
    }
    if (::fsync(fd_) != 0) Fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
    if (::renameat(folder_.get(), temp_.c_str(), folder_.get(), name_.c_str()) != 0) Fail(errno);
    done_ = true;
    // Make the rename itself durable; the new contents are already in place.
    Descriptor dir(::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace ftpd
