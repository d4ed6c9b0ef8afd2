/*
 * Checks reading a whole file and replacing one in a single step. Small helpers list a folder,
 * read permission bits, set the umask for a scope and capture the error of a failing write. New
 * bytes go to a temporary file beside the target and take its place on success, so the tests watch
 * both the target's contents and the folder listing. Cases that need other user ids or a file size
 * limit run in a forked child, which reports back by exit status or through a pipe.
 */
#include "formats/FileIO.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/FileError.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory order is unspecified, so the names are sorted before they are compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // Drops the file type bits and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}

// Sets the process's umask for one scope and puts the old one back at its end. Nested objects undo
// themselves in reverse order, so the first mask's predecessor is what remains. Copying is off
// because a second destructor would restore the mask again.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

// The error a write raises: names the file as the caller named it, with the reason.
FileError WriteError(const fs::path& path, std::string_view bytes = "x") {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), FileError::Operation::Write);
        EXPECT_EQ(error.path(), path);
        EXPECT_THAT(error.what(), HasSubstr(path.string()));
        return error;
    }
    // Reached when nothing was thrown. The failure is recorded here, and the error returned below
    // just gives the caller a value to go on with.
    ADD_FAILURE() << "no error writing " << path;
    return FileError(FileError::Operation::Write, path, 0);
}

TEST(ReadWholeFile, BytesMissingFileAndFolder) {
    TempFolder folder;
    // The explicit length keeps the bytes after the NUL.
    const std::string bytes("a\0\xFF\r\n", 5);
    WriteBytes(folder / "f", bytes);
    EXPECT_EQ(ReadWholeFile(folder / "f"), bytes);
    EXPECT_EQ(ReadWholeFile(folder / "missing"), std::nullopt);
    EXPECT_THROW(ReadWholeFile(folder.path()), FileError);
}

TEST(WriteFileAtomically, ReplacesContentsAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // Longer than the new contents, so a write that failed to shorten the file would leave a
    // visible tail.
    WriteBytes(folder / "a.user", "old contents that are longer\r\n");
    WriteFileAtomically(folder / "a.user", "new\r\n");
    EXPECT_EQ(ReadBytes(folder / "a.user"), "new\r\n");
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("a.user"));

    // Without a commit the target keeps its contents. The writer is still alive at the count
    // below, so its temporary file is the second name.
    AtomicFileWriter abandoned(folder / "a.user");
    abandoned.Write("never committed");
    EXPECT_EQ(NamesIn(folder.path()).size(), 2u);  // the temporary file beside it
}

TEST(WriteFileAtomically, AbandonedWriterRemovesItsTemporaryFile) {
    TempFolder folder;
    WriteBytes(folder / "a.user", "old");
    {
        // The inner scope makes the destructor run before the checks.
        AtomicFileWriter writer(folder / "a.user");
        writer.Write(std::string(3 << 20, 'x'));  // more than the write buffer
    }
    EXPECT_EQ(ReadBytes(folder / "a.user"), "old");
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("a.user"));
}

TEST(WriteFileAtomically, NewFileModes) {
    TempFolder folder;
    // A plain new file starts from 0666 and loses the umask bits: 022 gives 0644, and 027 further
    // down gives 0640. OwnerOnly gives 0600.
    Umask mask(022);
    WriteFileAtomically(folder / "plain", "x");
    WriteFileAtomically(folder / "secret", "x", NewFileMode::OwnerOnly);
    EXPECT_EQ(ModeOf(folder / "plain"), 0644u);
    EXPECT_EQ(ModeOf(folder / "secret"), 0600u);
    Umask strict(027);
    WriteFileAtomically(folder / "strict", "x");
    EXPECT_EQ(ModeOf(folder / "strict"), 0640u);
}

TEST(WriteFileAtomically, ExistingFileKeepsModeAndOwner) {
    TempFolder folder;
    WriteBytes(folder / "kept", "old");
    // Neither the usual new-file mode nor OwnerOnly would give 0604, so finding it afterwards
    // shows that it was taken from the old file.
    ASSERT_EQ(::chmod((folder / "kept").c_str(), 0604), 0);
    // Giving a file to another user takes root's rights, so ownership is checked just in that
    // case.
    bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((folder / "kept").c_str(), 65534, 65534), 0);
    }
    // OwnerOnly is for files that do not exist yet and must not tighten this one.
    WriteFileAtomically(folder / "kept", "new", NewFileMode::OwnerOnly);
    EXPECT_EQ(ReadBytes(folder / "kept"), "new");
    EXPECT_EQ(ModeOf(folder / "kept"), 0604u);
    if (root) {
        struct stat st {};
        ASSERT_EQ(::stat((folder / "kept").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

TEST(WriteFileAtomically, SymbolicLinkIsFollowedAndStays) {
    TempFolder folder;
    fs::create_directory(folder / "real");
    WriteBytes(folder / "real" / "data.vfs", "old");
    // A relative link target is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real/data.vfs", folder / "link.vfs");
    fs::create_symlink("link.vfs", folder / "link2.vfs");  // a chain of links
    WriteFileAtomically(folder / "link2.vfs", "new");
    EXPECT_TRUE(fs::is_symlink(folder / "link.vfs"));
    EXPECT_TRUE(fs::is_symlink(folder / "link2.vfs"));
    EXPECT_EQ(ReadBytes(folder / "real" / "data.vfs"), "new");
    // The temporary file belongs beside the real file, so this folder is the one to search for
    // leftovers.
    EXPECT_THAT(NamesIn(folder / "real"), ElementsAre("data.vfs"));

    // The link's target does not exist yet; writing through the link creates it and leaves the
    // link in place.
    fs::create_symlink("real/created.vfs", folder / "dangling.vfs");
    WriteFileAtomically(folder / "dangling.vfs", "made");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.vfs"));
    EXPECT_EQ(ReadBytes(folder / "real" / "created.vfs"), "made");
}

TEST(WriteFileAtomically, TargetsThatCannotBeWrittenSayWhy) {
    TempFolder folder;
    fs::create_directory(folder / "dir.user");
    WriteBytes(folder / "file", "not a folder");

    EXPECT_THAT(WriteError(folder / "dir.user").reason(), HasSubstr("Is a directory"));
    FileError missing = WriteError(folder / "no-such-folder" / "a.user");
    EXPECT_THAT(missing.reason(), HasSubstr("does not exist"));
    EXPECT_THAT(missing.reason(), HasSubstr((folder / "no-such-folder").string()));
    EXPECT_THAT(WriteError(folder / "file" / "a.user").reason(), HasSubstr("Not a directory"));
    // A rename over this path would replace the device node itself, so the write has to be refused
    // beforehand.
    EXPECT_THAT(WriteError("/dev/null").reason(), HasSubstr("not a regular file"));
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("dir.user", "file"));
}

// Runs `check` in a child process without root's privileges; true when it returned true.
template <class Check>
bool AsOrdinaryUser(Check check) {
    // A child is used because giving up root cannot be undone in the test process.
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group. Status 2 marks a failed switch and counts as false, as does death by a signal.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WriteFileAtomically, ReadOnlyFileIsNotReplaced) {
    TempFolder folder;
    // Renaming needs write permission on the folder, not on the file, so without a check of its
    // own the writer could replace a read-only file.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);  // the folder would allow the rename
    const fs::path target = folder / "ro";
    WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(AsOrdinaryUser([&target] {
        try {
            WriteFileAtomically(target, "new");
        } catch (const FileError& error) {
            return error.reason() == "Permission denied";
        }
        return false;
    }));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("ro"));
}

// A write that fails half way (here at a file size limit, which stops root as well)
// leaves the old file whole and names it in the error.
TEST(WriteFileAtomically, FailedWriteLeavesOldFileUnchanged) {
    TempFolder folder;
    const fs::path target = folder / "users.user";
    const std::string old = "alice:2::staff:1:50:0:3:2:0:1200:400:night shift:eng\r\n";
    WriteBytes(target, old);

    // The child has its own copy of memory, so the error text has to travel through a pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is 1 MiB and the write below is 4 MiB. With SIGXFSZ ignored, the write that
        // crosses the limit fails with an error instead of the signal ending the child.
        rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string message = "no error";
        try {
            WriteFileAtomically(target, std::string(4 << 20, 'x'));
        } catch (const FileError& error) {
            message = error.what();
        }
        ssize_t ignored = ::write(pipeFds[1], message.data(), message.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    // The loop ends when read returns 0, which happens once no write end is open; that is why the
    // parent closed its own copy first.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_THAT(message, HasSubstr("Cannot write"));
    EXPECT_THAT(message, HasSubstr(target.string()));
    EXPECT_THAT(message, HasSubstr("File too large"));
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("users.user"));
}

}  // namespace
}  // namespace ftpd
