// The lock of a read-change-write: held on the folder, shared within a process, kept
// across the rename, given up in time with a message, never inherited.
#include "formats/FileLock.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FileLockSet.h"
#include "formats/LineList.h"
#include "formats/ProfileFile.h"
#include "formats/StartupList.h"

extern char** environ;

namespace ftpd {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Another program's hold on the folder: a descriptor of its own, as a second process has.
class ForeignHold {
public:
    explicit ForeignHold(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~ForeignHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    ForeignHold(const ForeignHold&) = delete;
    ForeignHold& operator=(const ForeignHold&) = delete;
    // Whether the folder could be locked now (the lock is kept when it could).
    bool TryLock() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

private:
    int fd_;
};

// Whether another process could lock the folder right now.
bool FreeForOthers(const fs::path& folder) {
    ForeignHold other(folder);
    return other.TryLock();
}

std::string OwnName() {
    std::string name = ReadBytes("/proc/self/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileLock, HeldOnTheFolderAcrossTheRenameAndNothingLeftBehind) {
    TempFolder folder;
    const fs::path users = folder / "a.user";
    WriteBytes(users, "old\r\n");
    {
        FileLock lock(users);
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(FreeForOthers(folder.path()));
        WriteFileAtomically(users, "new\r\n");  // renames a new file over the old one
        EXPECT_FALSE(FreeForOthers(folder.path()));
        // A reader takes no lock and is never held up.
        EXPECT_EQ(*ReadWholeFile(users), "new\r\n");
    }
    EXPECT_TRUE(FreeForOthers(folder.path()));
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("a.user"));
}

TEST(FileLock, OneProcessHoldsSeveralFilesOfOneFolderWithoutWaitingForItself) {
    TempFolder folder;
    const auto started = std::chrono::steady_clock::now();
    {
        FileLock users(folder / "a.user", 300ms);
        FileLock allow(folder / "a.allow", 300ms);
        {
            FileLock again(folder / "a.user", 300ms);
            // Every writer of this process takes it once more on its own.
            AddStartupEntry(folder.path().string() + "/main.ftpd", folder / "ftpharbor.startup");
            WriteProfileStrings(folder / "main.ftpd", "FTPD", {{"SERVER_NAME", "x"}});
        }
        EXPECT_FALSE(FreeForOthers(folder.path()));  // the outer two still hold it
    }
    EXPECT_TRUE(FreeForOthers(folder.path()));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 300ms) << "waited for itself";
}

TEST(FileLock, GivesUpInTimeNamingTheFileAndTheOtherProgram) {
    TempFolder folder;
    const fs::path users = folder / "a.user";
    WriteBytes(users, "old\r\n");
    ForeignHold other(folder.path());
    ASSERT_TRUE(other.TryLock());

    const auto expectBusy = [&](auto&& action) {
        try {
            action();
            ADD_FAILURE() << "no error while another program holds the lock";
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), users);
            // The holder is this test's process, which /proc/locks names.
            EXPECT_EQ(error.pattern().text, kFileBusyByReason);
            EXPECT_EQ(error.pattern().argument, std::to_string(::getpid()) + ", " + OwnName());
            EXPECT_THAT(error.what(), HasSubstr(users.string()));
        }
    };
    expectBusy([&] { FileLock lock(users, 50ms); });
    // The writers wait the default few seconds; this one only checks they wait at all.
    LineList lines;
    lines.Append("new");
    expectBusy([&] { WriteLineList(lines, users); });
    EXPECT_EQ(ReadBytes(users), "old\r\n");
    EXPECT_THAT(NamesIn(folder.path()), ElementsAre("a.user"));
}

TEST(FileLock, AFolderThatCannotBeOpenedIsNotLockedAndTheWriteSaysWhy) {
    TempFolder folder;
    FileLock lock(folder / "missing" / "a.user", 50ms);
    EXPECT_FALSE(lock.held());
    EXPECT_THROW(WriteFileAtomically(folder / "missing" / "a.user", "x"), FileError);
}

TEST(FileLock, AProgramStartedMeanwhileDoesNotInheritIt) {
    TempFolder folder;
    pid_t child = -1;
    {
        FileLock lock(folder / "list.ini");
        const char* argv[] = {"sleep", "2", nullptr};
        ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, const_cast<char* const*>(argv),
                                 environ),
                  0);
    }
    EXPECT_TRUE(FreeForOthers(folder.path())) << "the child kept the lock";
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// Commands that need the same two folders, named in opposite orders, never wait for each
// other crosswise until one gives up.
TEST(FileLock, SeveralFoldersAreTakenInOneOrderByEveryone) {
    TempFolder folder;
    fs::create_directory(folder / "x");
    fs::create_directory(folder / "y");
    const fs::path a = folder / "x" / "a.user";
    const fs::path b = folder / "y" / "b.allow";
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (int round = 0; round < 20; ++round) {
                    const auto locks = i % 2 == 0 ? LockFiles({a, b}) : LockFiles({b, a});
                    std::this_thread::sleep_for(1ms);
                }
            } catch (const FileError&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer gave up";
    }
}

}  // namespace
}  // namespace ftpd
