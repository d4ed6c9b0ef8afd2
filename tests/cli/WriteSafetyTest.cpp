// What ftpdconf leaves on disk when a write cannot be done or is cut short: the old file
// or the new one, never a mix; no temporary file; a message naming the file and reason.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CliRunner.h"

// Makes writes fail or stop halfway and then checks what is left: a run killed after growing
// delays, a tmpfs that is full or read-only, a run as a user who may not write the folder, and
// users files that are pipes, links or folders. Record and Users build both the input and the
// bytes expected afterwards. Start and RunAsNobody start the program themselves, one to kill it
// and one to change its user; the other runs go through RunFtpdconf or the folder's own Run. The
// variable declared here is the environment that both hand to the program.
extern char** environ;

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Record(int i) {
    return "user" + std::to_string(i) + ":2:secret" + std::to_string(i) +
           ":staff:1:0:0:0:0:0:0:0:a note long enough to make the file big:eng\r\n";
}

std::string Users(int count) {
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 80);
    for (int i = 0; i < count; ++i) text += Record(i);
    return text;
}

// ftpdconf started without waiting for it.
pid_t Start(const fs::path& folder, std::vector<std::string> args) {
    args.insert(args.begin(), FTPDCONF);
    // The pointers lead into the strings of args, which must neither change nor go before
    // posix_spawn returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, FTPDCONF, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(KilledWriter, TheUsersFileIsAlwaysTheOldOrTheNewOne) {
    CliFolder folder;
    // 100000 records are about 9 MB, so that a run takes long enough to be hit in the middle.
    const std::string old = Users(100000);
    const std::vector<std::string> add = {"user",          "add",          "zed",
                                          "--no-password", "--users-file", "s.user"};
    folder.Write("s.user", old);
    // An undisturbed run of the same command gives the exact bytes of the new file. They must
    // differ from the old ones, or the check in the loop could not tell anything.
    ASSERT_EQ(folder.Run({"user", "add", "zed", "--no-password", "--users-file", "s.user"}).status,
              0);
    const std::string changed = folder.Read("s.user");
    ASSERT_NE(changed, old);

    int killedMidway = 0;
    for (int delay = 0; delay <= 600; delay += 50) {
        // A run that finished before the signal left zed in the file; the next one has to start
        // from the old bytes again.
        folder.Write("s.user", old);
        const pid_t pid = Start(folder.path(), add);
        // A pid of -1 must not get past this: kill would send the signal to every process it may
        // reach.
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        // Waiting makes sure that the process is gone before the file is read, and tells a killed
        // run from one that ended by itself in time.
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidway;
        const std::string now = folder.Read("s.user");
        EXPECT_TRUE(now == old || now == changed) << "a mix after " << delay << " ms";
    }
    EXPECT_GT(killedMidway, 0) << "no run was cut short";
    // The next write removes what the killed ones left behind.
    ASSERT_EQ(folder.Run({"user", "add", "amy", "--no-password", "--users-file", "s.user"}).status,
              0);
    EXPECT_THAT(HiddenNames(folder.path()), IsEmpty());
}

// A tmpfs of its own, filled to the brim but for `spare` bytes.
class FullDisk : public testing::Test {
protected:
    void Mount(const std::string& size) {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
        disk = folder / "disk";
        fs::create_directory(disk);
        // Root's own, as a server's folder is: passwords are never written where others can
        // replace them.
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()) != 0)
            GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
        // Set only after a mount that worked, so TearDown does not unmount a plain folder.
        mounted_ = true;
    }
    // Space is first taken by a file of spare bytes, the rest is filled up, and then that file is
    // removed. What it held is the room left, rounded up to whole pages, so the removal has to
    // come last. With 0 the file is empty and gives back nothing.
    void Fill(std::size_t spare) {
        const fs::path reserve = disk / "reserve";
        {
            std::string bytes(spare, 'r');
            int fd = ::open(reserve.c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(spare));
            ::close(fd);
        }
        int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string page(4096, 'f');
        while (::write(fd, page.data(), page.size()) > 0) {}
        while (::write(fd, "f", 1) > 0) {}
        ::close(fd);
        fs::remove(reserve);
    }
    void TearDown() override {
        // Detaching works even while something still uses the mount. It happens before the members
        // go, so folder is destroyed with nothing mounted inside it.
        if (mounted_) ::umount2(disk.c_str(), MNT_DETACH);
    }
    CliResult Run(std::vector<std::string> args, std::string input = {}) {
        return RunFtpdconf({std::move(args), disk, std::move(input), {}});
    }

    // Lies outside the mount: a file put here can still be written when disk is full or read-only.
    CliFolder folder;
    fs::path disk;

private:
    bool mounted_ = false;
};

TEST_F(FullDisk, EveryChangingCommandFailsNamingTheFile) {
    Mount("512k");
    fs::create_directory(disk / "root");
    const std::string users = Users(2000);  // about 160 kB
    { std::ofstream(disk / "s.user", std::ios::binary) << users; }
    {
        std::ofstream(disk / "s.vfs", std::ios::binary)
            << (disk / "root").string() + "|/|default|default|754|r\r\n";
    }
    Fill(0);

    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string input;
    };
    // Each command changes one file, and its message has to name that one. s.allow does not exist
    // yet, which tests the creation of a file as well as the rewriting of one.
    const std::vector<Case> cases = {
        {{"user", "add", "zed", "--no-password", "--users-file", "s.user"}, "s.user", {}},
        {{"user", "import", "-", "--users-file", "s.user"},
         "s.user",
         "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,"
         "max_logins,ip_check_disabled,downloaded,uploaded,note,language\r\n"
         "zed,2,pw,staff,1,0,0,0,0,0,0,0,,eng\r\n"},
        {{"allow", "add", "user1", "10.0.0.1", "--users-file", "s.user", "--allow-file", "s.allow"},
         "s.allow",
         {}},
        {{"vfs", "add", "root", "/pub", "--vfs-file", "s.vfs", "--no-users-file"}, "s.vfs", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CliResult result = Run(c.args, c.input);
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr("\u201C" + c.file + "\u201D"));
        EXPECT_THAT(result.err, HasSubstr("No space left on device"));
        // Looked at after each command, since a later write clears away leftovers of an earlier
        // one.
        EXPECT_THAT(HiddenNames(disk), IsEmpty());
    }
    EXPECT_EQ(ReadBytes(disk / "s.user"), users);
    EXPECT_FALSE(fs::exists(disk / "s.allow"));
}

TEST_F(FullDisk, AReadOnlyFileSystemIsNamedAndNothingChanges) {
    Mount("64k");
    { std::ofstream(disk / "s.user", std::ios::binary) << Record(1); }
    // The record had to be written before the remount, which turns the same mounted file system
    // read-only with its contents kept.
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const CliResult result = Run({"user", "add", "zed", "--no-password", "--users-file", "s.user"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("\u201Cs.user\u201D"));
    EXPECT_THAT(result.err, HasSubstr("Read-only file system"));
    EXPECT_EQ(ReadBytes(disk / "s.user"), Record(1));
}

// The allow file is written first; when the users file then cannot be, its entries go back.
TEST_F(FullDisk, AUserDeletedWithItsAddressesGetsThemBackWhenTheUsersFileFails) {
    Mount("64k");
    { std::ofstream(disk / "s.user", std::ios::binary) << Record(1); }
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // On the ordinary side of the mount, so that the allow file can be written and taken back
    // while the users file cannot.
    const std::string allow = (folder / "s.allow").string();
    const std::string entries = "user1@10.0.0.1\r\nuser2@10.0.0.2\r\n";
    folder.Write("s.allow", entries);
    const CliResult result = Run({"user", "delete", "user1", "--with-addresses", "--users-file",
                                  "s.user", "--allow-file", allow, "--vfs-file", ""});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The failure comes first, then the word that the entries are back. Standard output stays
    // empty, so no success is reported.
    EXPECT_EQ(result.err,
              "ftpdconf: ERROR: Cannot write \u201Cs.user\u201D: Read-only file system\n"
              "ftpdconf: the allow entries of user1 were put back into " +
                  allow + "\n");
    EXPECT_EQ(ReadBytes(folder / "s.allow"), entries);
    EXPECT_EQ(ReadBytes(disk / "s.user"), Record(1));
}

// An import needs room for one rewrite of the users file, no more.
TEST_F(FullDisk, ImportNeedsRoomForOneRewrite) {
    Mount("2m");
    const std::string users = Users(5000);  // about 400 kB
    { std::ofstream(disk / "s.user", std::ios::binary) << users; }
    // Room for one more copy of the file plus 64 KiB, far more than 20 short records take. A
    // second copy at the same time would not fit.
    Fill(users.size() + 64 * 1024);
    std::string csv =
        "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,"
        "max_logins,ip_check_disabled,downloaded,uploaded,note,language\r\n";
    for (int i = 0; i < 20; ++i)
        csv += "new" + std::to_string(i) + ",2,pw,staff,1,0,0,0,0,0,0,0,,eng\r\n";
    const CliResult result = Run({"user", "import", "-", "--users-file", "s.user"}, csv);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string after = ReadBytes(disk / "s.user");
    EXPECT_THAT(after, HasSubstr("\r\nnew19:2:pw:staff:"));
    EXPECT_THAT(after, HasSubstr(Record(4999)));
    EXPECT_THAT(HiddenNames(disk), IsEmpty());
}

TEST(Secrets, ExportWithPasswordsEndsReadableByTheOwnerOnly) {
    CliFolder folder;
    folder.Write("s.user", Record(1));
    folder.Write("out.csv", "old export");
    // The file is there already and readable by others, so setting a mode at creation alone would
    // leave it at 0644.
    ASSERT_EQ(::chmod((folder / "out.csv").c_str(), 0644), 0);
    const CliResult result = folder.Run(
        {"user", "export", "--with-passwords", "-o", "out.csv", "--users-file", "s.user"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(folder.Read("out.csv"), HasSubstr("secret1"));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "out.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Secrets, BytesARecordCannotHoldAreRefusedInPasswords) {
    CliFolder folder;
    folder.Write("s.user", Record(1));
    const struct {
        // The length 8 is given for the first case because a string built from the literal alone
        // would end at the NUL after pw.
        std::string input;
        std::string says;
    } cases[] = {
        {std::string("pw\0rest\n", 8), "The password must not contain a NUL byte"},
        {"pw\rrest\n",
         "The password must not contain a line break: line breaks separate the "
         "records of the file."},
    };
    for (const auto& c : cases) {
        const CliResult result = folder.Run(
            {"user", "add", "zed", "--password-stdin", "--users-file", "s.user"}, c.input);
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr(c.says));
        EXPECT_EQ(folder.Read("s.user"), Record(1));
    }
}

// ftpdconf as a user other than root, in a folder that user may not write.
CliResult RunAsNobody(const fs::path& folder, std::vector<std::string> args) {
    // setpriv drops to user and group 65534 and clears the extra groups, which could otherwise
    // still open the folder. It then becomes ftpdconf, so the status waited for is that of
    // ftpdconf.
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", FTPDCONF};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    std::string setpriv = "/usr/bin/setpriv";
    argv.push_back(setpriv.data());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int errPipe[2];
    if (::pipe(errPipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = -1;
    // The parent's write end is closed right after this, or the read loop would never see the end
    // of the pipe.
    const int spawned = posix_spawn(&pid, setpriv.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errPipe[1]);
    CliResult result;
    char buffer[4096];
    // Reads before waiting: a child with more to say than the pipe holds would block, and waiting
    // for it first would never end.
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<std::size_t>(n));
    ::close(errPipe[0]);
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // As a shell reports it: 128 plus the signal, so 137 for SIGKILL, which is 9.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST(ClosedFolder, DesignUpdatesDefinitionAndStartupListInPlace) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    CliFolder folder;
    folder.Dir("root");
    folder.Dir("open");
    folder.Write("main.ftpd", "[FTPD]\r\nSERVER_NAME=old\r\n");
    folder.Write("ftpharbor.startup", "ftpdstart other.ftpd\r\n");
    // Anyone may write into these two files, but with the folder at 0755 user 65534 can neither
    // create nor rename in it. Only writing in place can work for them, while the folder open
    // takes new files.
    for (const char* name : {"main.ftpd", "ftpharbor.startup"})
        ASSERT_EQ(::chmod((folder / name).c_str(), 0666), 0);
    ASSERT_EQ(::chmod((folder / "open").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string dir = folder.path().string();

    const CliResult done =
        RunAsNobody(folder.path(), {"design", "--server-name", "main", "--root-directory",
                                    dir + "/root", "--definition-file", dir + "/main.ftpd",
                                    "--vfs-file", dir + "/open/main.vfs", "--replace"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_THAT(folder.Read("main.ftpd"), HasSubstr("SERVER_NAME=main\r\n"));
    EXPECT_EQ(folder.Read("ftpharbor.startup"), "ftpdstart other.ftpd\r\nftpdstart main.ftpd\r\n");

    // A data file in that folder keeps the atomic replace, and the message blames the folder.
    const CliResult refused = RunAsNobody(
        folder.path(), {"design", "--server-name", "main", "--root-directory", dir + "/root",
                        "--definition-file", dir + "/main.ftpd", "--vfs-file", dir + "/main.vfs",
                        "--replace"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("Cannot write \u201C" + dir +
                                       "/main.vfs\u201D: its folder "
                                       "cannot be written"));
    EXPECT_THAT(HiddenNames(folder.path()), IsEmpty());
    ::chmod(folder.path().c_str(), 0700);
}

// Users files that are no file, or no file a reader can take: refused at once, naming the
// file, and nothing on disk changes.
TEST(BadDataFile, RefusedWithoutWaitingAndUnchanged) {
    CliFolder folder;
    folder.Dir("folder.user");
    // Opening a pipe for reading waits for a writer, and none comes; reading /dev/zero never
    // reaches an end. A command that simply opened and read would hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe.user").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.user");
    const std::string longLine = "alice:2::" + std::string(10 << 20, 'n') + "\r\n";
    folder.Write("long.user", longLine);
    for (const char* name : {"folder.user", "pipe.user", "zero.user", "long.user"}) {
        SCOPED_TRACE(name);
        for (const auto& command : {std::vector<std::string>{"user", "add", "zed", "--no-password"},
                                    std::vector<std::string>{"user", "list"}}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--users-file", name});
            const CliResult result = RunFtpdconf({args, folder.path(), {}, {}});
            // Only this pair may succeed, so its status and message are not checked.
            if (std::string(name) == "long.user" && command[1] == "list") continue;  // a warning
            EXPECT_EQ(result.status, 1);
            EXPECT_THAT(result.err, HasSubstr(name));
        }
    }
    // A rewrite by renaming would put a plain file in place of the pipe or the link; is_symlink
    // looks at the link itself and not at /dev/zero.
    EXPECT_TRUE(fs::is_directory(folder / "folder.user"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.user"));
    EXPECT_TRUE(fs::is_symlink(folder / "zero.user"));
    EXPECT_EQ(folder.Read("long.user"), longLine);
    EXPECT_THAT(HiddenNames(folder.path()), IsEmpty());
}

}  // namespace
}  // namespace ftpd::test
