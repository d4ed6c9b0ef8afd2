// Writes that cannot be done as asked: a folder closed to new files, a full disk, secrets
// in a file that others could read, temporary files left by a killed writer.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"
#include "formats/ProfileFile.h"
#include "formats/StartupList.h"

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
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

ino_t InodeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
}

// Runs `work` in a child process as user nobody when this one runs as root, and returns
// what it reported. A folder that is closed to the test's user has the same effect.
std::string AsOrdinaryUser(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string report = "could not drop root";
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            try {
                report = work();
            } catch (const std::exception& error) {
                report = std::string("exception: ") + error.what();
            }
        }
        ssize_t ignored = ::write(fds[1], report.data(), report.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return report;
}

std::string ReasonOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const FileError& error) {
        return std::string(error.what());
    }
    return "written";
}

LineList Lines(std::initializer_list<std::string_view> lines) {
    LineList list;
    for (std::string_view line : lines) list.Append(line);
    return list;
}

// A folder its user may not write, holding files that user may write (mode 666).
class ClosedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(folder / "main.ftpd", "[FTPD]\r\nSERVER_NAME=old\r\n");
        WriteBytes(folder / "ftpharbor.startup", "ftpdstart other.ftpd\r\n");
        WriteBytes(folder / "a.user", "alice:2:pw:staff:1:0:0:0:0:0:0:0::\r\n");
        for (const char* name : {"main.ftpd", "ftpharbor.startup", "a.user"})
            ASSERT_EQ(::chmod((folder / name).c_str(), 0666), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), ::geteuid() == 0 ? 0755 : 0555), 0);
    }
    void TearDown() override { ::chmod(folder.path().c_str(), 0700); }

    TempFolder folder;
};

TEST_F(ClosedFolder, DefinitionAndStartupListAreRewrittenInPlace) {
    const ino_t definitionInode = InodeOf(folder / "main.ftpd");
    const std::string report = AsOrdinaryUser([&] {
        WriteProfileStrings(folder / "main.ftpd", "FTPD", {{"SERVER_NAME", "new"}, {"PORT", "21"}});
        AddStartupEntry((folder / "main.ftpd").string(), folder / "ftpharbor.startup");
        return std::string("done");
    });
    EXPECT_EQ(report, "done");
    EXPECT_EQ(ReadBytes(folder / "main.ftpd"), "[FTPD]\r\nSERVER_NAME=new\r\nPORT=21\r\n");
    EXPECT_EQ(InodeOf(folder / "main.ftpd"), definitionInode);
    EXPECT_EQ(ReadBytes(folder / "ftpharbor.startup"),
              "ftpdstart other.ftpd\r\nftpdstart main.ftpd\r\n");
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("a.user", "ftpharbor.startup", "main.ftpd"));
}

TEST_F(ClosedFolder, DataFilesKeepTheAtomicReplaceAndBlameTheFolder) {
    const std::string report = AsOrdinaryUser([&] {
        return ReasonOf([&] { WriteLineList(Lines({"bob:2:x:staff"}), folder / "a.user"); }) +
               "\n" + ReasonOf([&] {
                   WriteProfileStrings(folder / "new.ftpd", "FTPD", {{"A", "1"}});
               });
    });
    EXPECT_THAT(report, HasSubstr("Cannot write \u201C" + (folder / "a.user").string() +
                                  "\u201D: " + kFolderNotWritableReason));
    // A file that does not exist cannot be made in place either.
    EXPECT_THAT(report,
                HasSubstr((folder / "new.ftpd").string() + "\u201D: " + kFolderNotWritableReason));
    EXPECT_EQ(ReadBytes(folder / "a.user"), "alice:2:pw:staff:1:0:0:0:0:0:0:0::\r\n");
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("a.user", "ftpharbor.startup", "main.ftpd"));
}

// A small file system filled to the last byte: every write fails with the file and the
// reason, and leaves the old file and no temporary file.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
        mount_ = folder / "disk";
        fs::create_directory(mount_);
        ::chmod(folder.path().c_str(), 0755);  // for the writer that is not root
        if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
        mounted_ = true;
        WriteBytes(mount_ / "a.user", "alice:2:pw:staff:1:0:0:0:0:0:0:0::\r\n");
        WriteBytes(mount_ / "main.ftpd", "[FTPD]\r\nSERVER_NAME=old\r\n");
        ASSERT_EQ(::chmod((mount_ / "main.ftpd").c_str(), 0666), 0);
        // Fill it to the brim: page by page, then byte by byte.
        int fd = ::open((mount_ / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string page(4096, 'f');
        while (::write(fd, page.data(), page.size()) > 0) {}
        while (::write(fd, "f", 1) > 0) {}
        ::close(fd);
    }
    void TearDown() override {
        if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    }

    TempFolder folder;
    fs::path mount_;
    bool mounted_ = false;
};

TEST_F(FullDisk, WritesFailNamingTheFileAndLeaveTheOldOne) {
    std::string big(8000, 'x');
    const std::string users =
        ReasonOf([&] { WriteLineList(Lines({"bob:2::staff:" + big}), mount_ / "a.user"); });
    EXPECT_THAT(users, HasSubstr((mount_ / "a.user").string()));
    EXPECT_THAT(users, HasSubstr("No space left on device"));

    // In place too (the folder closed to the writer), the space is claimed first.
    ASSERT_EQ(::chmod(mount_.c_str(), 0755), 0);
    const std::string definition = AsOrdinaryUser([&] {
        return ReasonOf([&] {
            WriteProfileStrings(mount_ / "main.ftpd", "FTPD", {{"NOTE", big}});
        });
    });
    EXPECT_THAT(definition, HasSubstr((mount_ / "main.ftpd").string()));
    EXPECT_THAT(definition, HasSubstr("No space left on device"));

    EXPECT_EQ(ReadBytes(mount_ / "a.user"), "alice:2:pw:staff:1:0:0:0:0:0:0:0::\r\n");
    EXPECT_EQ(ReadBytes(mount_ / "main.ftpd"), "[FTPD]\r\nSERVER_NAME=old\r\n");
    EXPECT_THAT(NamesIn(mount_), ElementsAre("a.user", "filler", "main.ftpd"));
}

TEST(Secrets, AFileReceivingSecretsEndsReadableByItsOwnerOnly) {
    TempFolder folder;
    WriteBytes(folder / "export.csv", "old");
    ASSERT_EQ(::chmod((folder / "export.csv").c_str(), 0644), 0);
    WriteFileAtomically(folder / "export.csv", "name,password\r\n", NewFileMode::AlwaysOwnerOnly);
    EXPECT_EQ(ModeOf(folder / "export.csv"), 0600u);
    WriteFileAtomically(folder / "fresh.csv", "x", NewFileMode::AlwaysOwnerOnly);
    EXPECT_EQ(ModeOf(folder / "fresh.csv"), 0600u);
    // The users file keeps a mode its administrator chose.
    WriteBytes(folder / "a.user", "old");
    ASSERT_EQ(::chmod((folder / "a.user").c_str(), 0640), 0);
    WriteFileAtomically(folder / "a.user", "new", NewFileMode::OwnerOnly);
    EXPECT_EQ(ModeOf(folder / "a.user"), 0640u);
}

TEST(Secrets, TemporaryFilesOfAKilledWriterGoWithTheNextWrite) {
    TempFolder folder;
    const std::vector<std::string> left = {".a.user.tmp-0a1b2c3d", ".a.user.tmp-zzzzzzzz"};
    // Not ours to remove: other files' temporaries, other names, a folder.
    const std::vector<std::string> kept = {".b.user.tmp-0a1b2c3d", ".a.user.tmp-0A1B2C3D",
                                           ".a.user.tmp-0a1b2c3", "a.user.tmp-0a1b2c3d"};
    for (const auto& name : left) WriteBytes(folder / name, "secret copy");
    for (const auto& name : kept) WriteBytes(folder / name, "other");
    fs::create_directory(folder / ".a.user.tmp-dddddddd");

    LineList users;
    users.Append("alice:2:pw:staff");
    WriteLineList(users, folder / "a.user", NewFileMode::OwnerOnly);
    for (const auto& name : left) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / ".a.user.tmp-dddddddd"));
}

}  // namespace
}  // namespace ftpd
