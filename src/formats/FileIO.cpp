#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "FileError.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr int kMaxLinkDepth = 40;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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

std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix) c = digits[generator() % 36];
    return suffix;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        ThrowRead(path, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowRead(path, errno);
    if (S_ISDIR(st.st_mode)) ThrowRead(path, EISDIR);

    std::string bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::size_t chunk = 1 << 16;
    for (;;) {
        std::size_t used = bytes.size();
        bytes.resize(used + chunk);
        ssize_t n = ::read(fd.get(), bytes.data() + used, chunk);
        if (n < 0) {
            if (errno == EINTR) {
                bytes.resize(used);
                continue;
            }
            ThrowRead(path, errno);
        }
        bytes.resize(used + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    return bytes;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, NewFileMode mode) {
    AtomicFileWriter writer(path, mode);
    writer.Write(bytes);
    writer.Commit();
}

AtomicFileWriter::AtomicFileWriter(fs::path path, NewFileMode mode)
    : path_(std::move(path)) {
    target_ = ResolveLinks(path_, path_);

    struct stat old {};
    bool exists = ::stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) Fail(errno);
    if (exists && S_ISDIR(old.st_mode)) Fail(EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        throw FileError(FileError::Operation::Write, path_, "it is not a regular file");
    // Renaming bypasses the file's own write permission; a file that could not be
    // opened for writing must not be replaced either.
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);

    fs::path folder = target_.parent_path();
    // Stay within the 255-byte name limit whatever the target's name.
    std::string base = target_.filename().string().substr(0, 200);
    ::mode_t createMode = mode == NewFileMode::OwnerOnly ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = folder / ("." + base + ".tmp-" + RandomSuffix());
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int err = errno;
        temp_.clear();
        if (err == ENOENT) {
            std::string shown = folder.empty() ? std::string(".") : folder.string();
            throw FileError(FileError::Operation::Write, path_, err,
                            "the folder \u201C" + shown + "\u201D does not exist");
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
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!done_ && !temp_.empty()) ::unlink(temp_.c_str());
    done_ = true;
}

void AtomicFileWriter::Fail(int errorNumber) {
    Discard();
    throw FileError(FileError::Operation::Write, path_, errorNumber);
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (done_) return;
    if (buffer_.size() + bytes.size() <= kWriteBuffer) {
        if (buffer_.capacity() == 0) buffer_.reserve(std::min(kWriteBuffer, bytes.size() * 4));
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

void AtomicFileWriter::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::Commit() {
    if (done_) return;
    Flush();
    if (::fsync(fd_) != 0) Fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
    done_ = true;
    // Make the rename itself durable; the new contents are already in place.
    fs::path folder = target_.parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace ftpd
