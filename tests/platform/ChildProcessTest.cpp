#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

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

}  // namespace
}  // namespace ftpd
