#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "TempFolder.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

ProgramRun Sh(const std::string& script, const fs::path& workingDirectory = {}) {
    SpawnRequest request;
    request.arguments = {"/bin/sh", "-c", script};
    request.workingDirectory = workingDirectory;
    return RunProgram(request);
}

TEST(ChildProcess, RunsInTheGivenFolderWithOnlyTheStandardDescriptors) {
    // A descriptor this process holds without close-on-exec must not reach the child.
    int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    // No pipeline in the shell: it would hold pipe ends of its own while ls looks. The
    // trailing `true` keeps the shell from becoming ls, whose own folder handle would show.
    ProgramRun run = Sh("pwd; ls -1 /proc/$$/fd; true", "/usr/bin");
    ::close(leaked);
    EXPECT_TRUE(run.status.Success());
    EXPECT_EQ(run.output, "/usr/bin\n0\n1\n2\n");  // stdin, and the pipe as 1 and 2
}

TEST(ChildProcess, ARelativeProgramMeansWhatItMeantBeforeTheFolderChange) {
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir("/bin"), 0);
    SpawnRequest request;
    request.arguments = {"./sh", "-c", "pwd"};
    request.workingDirectory = "/tmp";
    ProgramRun run = RunProgram(request);
    ASSERT_EQ(::chdir(here), 0);
    EXPECT_EQ(run.output, "/tmp\n");
}

TEST(ChildProcess, AStartThatFailsSaysWhy) {
    struct Case {
        SpawnRequest request;
        int error;
    };
    std::vector<Case> cases(4);
    cases[0].request.arguments = {"/nonexistent/program"};
    cases[0].error = ENOENT;
    cases[1].request.arguments = {"/bin/true"};
    cases[1].request.workingDirectory = "/nonexistent";
    cases[1].error = ENOENT;
    cases[2].request.arguments = {"/etc/passwd"};
    cases[2].error = EACCES;
    cases[3].request.arguments = {"true"};  // a bare name is not looked up unless asked
    cases[3].error = ENOENT;
    for (const Case& c : cases) {
        try {
            ChildProcess::Spawn(c.request);
            ADD_FAILURE() << c.request.arguments[0] << " started";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), c.error) << c.request.arguments[0];
        }
    }
    SpawnRequest lookedUp;
    lookedUp.arguments = {"true"};
    lookedUp.searchPath = true;
    EXPECT_TRUE(ChildProcess::Spawn(lookedUp).Reap().Success());
}

// A bare name is looked up as posix_spawnp does, in this process's PATH: a folder without
// the program, or whose file may not be run, is passed over; a refusal is what is left
// when nothing could be run; an empty entry is the working folder.
TEST(ChildProcess, APathSearchPassesOverWhatCannotRun) {
    const test::TempFolder folder("path");
    folder.Write("refused/prog", "#!/bin/sh\necho refused\n");  // not executable
    folder.Write("runs/prog", "#!/bin/sh\necho runs\n");
    folder.Write("here/prog", "#!/bin/sh\necho here\n");
    for (const char* name : {"runs/prog", "here/prog"}) {
        ASSERT_EQ(::chmod((folder / name).c_str(), 0755), 0);
    }
    const std::string refused = (folder / "refused").string();
    const std::string runs = (folder / "runs").string();
    struct Case {
        std::string path;
        std::string output;  // empty: the start fails with `error`
        int error;
    };
    const Case cases[] = {
        {(folder / "missing").string() + ":" + refused + ":" + runs, "runs\n", 0},
        {refused + ":" + (folder / "missing").string(), "", EACCES},
        {(folder / "missing").string(), "", ENOENT},
        {refused + "::" + runs, "here\n", 0},  // the empty entry: the working folder
    };
    const char* saved = std::getenv("PATH");
    const std::optional<std::string> before =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const Case& c : cases) {
        ::setenv("PATH", c.path.c_str(), 1);
        SpawnRequest request;
        request.arguments = {"prog"};
        request.searchPath = true;
        request.workingDirectory = folder / "here";
        try {
            ProgramRun run = RunProgram(request);
            EXPECT_EQ(run.output, c.output) << c.path;
        } catch (const std::system_error& error) {
            EXPECT_TRUE(c.output.empty()) << c.path << ": " << error.what();
            EXPECT_EQ(error.code().value(), c.error) << c.path;
        }
    }
    if (before) {
        ::setenv("PATH", before->c_str(), 1);
    } else {
        ::unsetenv("PATH");
    }
}

TEST(ChildProcess, SignalsReachOnlyTheProgramAndItIsReapedOnce) {
    SpawnRequest request;
    request.arguments = {"/bin/sleep", "100"};
    ChildProcess child = ChildProcess::Spawn(request);
    EXPECT_FALSE(child.TryReap());
    EXPECT_TRUE(child.Signal(SIGTERM));
    ExitStatus status = child.Reap();
    EXPECT_TRUE(status.signaled);
    EXPECT_EQ(status.code, SIGTERM);
    EXPECT_TRUE(child.reaped());
    EXPECT_FALSE(child.Signal(SIGTERM));  // its PID may belong to another process by now
    EXPECT_EQ(::kill(child.pid(), 0) == 0 && errno != ESRCH, false);
}

TEST(ChildProcess, ExitStatusAndOutput) {
    ProgramRun run = Sh("echo out; echo err >&2; exit 3");
    EXPECT_FALSE(run.status.signaled);
    EXPECT_EQ(run.status.code, 3);
    EXPECT_EQ(run.output, "out\nerr\n");
}

TEST(ChildProcess, TheChildStartsWithNoSignalBlockedOrIgnored) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &term, &old);
    ::signal(SIGINT, SIG_IGN);
    ProgramRun run = Sh("grep -E '^Sig(Blk|Ign)' /proc/$$/status | cut -f2 | tr '\\n' ' '");
    ::signal(SIGINT, SIG_DFL);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    unsigned long long blocked = 0, ignored = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "%llx %llx", &blocked, &ignored), 2) << run.output;
    // Only the 31 standard signals: glibc keeps its own real-time signals (32, 33) apart.
    EXPECT_EQ(blocked & 0x7fffffff, 0u);
    EXPECT_EQ(ignored & 0x7fffffff, 0u);
}

// A caller that starts many programs reads its changed signals once and passes them: the
// child resets those, and only those.
TEST(ChildProcess, TheChildResetsTheSignalsItIsToldOf) {
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGUSR1, SIG_IGN);
    const sigset_t changed = ChangedSignalActions();
    sigset_t onlyInt;
    sigemptyset(&onlyInt);
    sigaddset(&onlyInt, SIGINT);
    auto ignoredIn = [](const std::optional<sigset_t>& told) {
        SpawnRequest request;
        request.arguments = {"/bin/sh", "-c", "grep '^SigIgn' /proc/$$/status | cut -f2"};
        request.changedSignals = told;
        unsigned long long ignored = ~0ull;
        std::sscanf(RunProgram(request).output.c_str(), "%llx", &ignored);
        return ignored & 0x7fffffff;
    };
    const unsigned long long usr1 = 1ull << (SIGUSR1 - 1);
    const unsigned long long afterAll = ignoredIn(changed);
    const unsigned long long afterInt = ignoredIn(onlyInt);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGUSR1, SIG_DFL);
    EXPECT_EQ(sigismember(&changed, SIGINT), 1);
    EXPECT_EQ(sigismember(&changed, SIGUSR1), 1);
    EXPECT_EQ(sigismember(&changed, SIGTERM), 0);
    EXPECT_EQ(afterAll, 0u);
    EXPECT_EQ(afterInt, usr1);  // not told of SIGUSR1: it stays ignored
}

// The child's descriptors are its own from its first step: what it closes and redirects
// leaves this process's table as it was, however many descriptors that holds.
TEST(ChildProcess, TheChildLeavesTheCallersDescriptorsAlone) {
    auto identity = [](int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        return std::pair(st.st_dev, st.st_ino);
    };
    const auto outputBefore = identity(STDOUT_FILENO);
    const auto errorBefore = identity(STDERR_FILENO);
    std::vector<UniqueFd> held;
    for (int i = 0; i < 200; ++i) held.emplace_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    SpawnRequest request;
    request.arguments = {"/bin/sh", "-c", "echo out; echo err >&2"};
    request.outputFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    request.errorFd = writeEnd.get();
    UniqueFd output(request.outputFd);
    EXPECT_TRUE(ChildProcess::Spawn(request).Reap().Success());
    writeEnd.reset();
    char buffer[16] = {};
    EXPECT_EQ(::read(readEnd.get(), buffer, sizeof buffer - 1), 4);
    EXPECT_STREQ(buffer, "err\n");
    for (const UniqueFd& fd : held) EXPECT_EQ(::fcntl(fd.get(), F_GETFD), FD_CLOEXEC);
    EXPECT_EQ(identity(STDOUT_FILENO), outputBefore);
    EXPECT_EQ(identity(STDERR_FILENO), errorBefore);
}

}  // namespace
}  // namespace ftpd
