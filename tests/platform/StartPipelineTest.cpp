#include "platform/StartPipeline.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "DescriptorsUsedUp.h"
#include "TempFolder.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

SpawnRequest Program(std::vector<std::string> arguments) {
    SpawnRequest request;
    request.arguments = std::move(arguments);
    return request;
}

// True when this process has no child at all: none running, none left to reap.
bool NoChildLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
}

// For a process that came to this one (a subreaper) when its parent ended: whether it
// ends within `limit`, reaped here.
bool EndsWithin(pid_t pid, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Every start is in flight before the first outcome is taken; the outcomes come in start
// order, each the one of its own request, a failure as ChildProcess::Spawn reports it.
TEST(StartPipeline, OutcomesComeInStartOrderEachWithItsOwnReason) {
    const test::TempFolder folder("pipe");
    folder.Touch("plain");
    rlimit inverted{};
    inverted.rlim_cur = 64;
    inverted.rlim_max = 32;  // a soft limit above the hard one
    struct Case {
        SpawnRequest request;
        int error;  // 0: it starts
    };
    std::vector<Case> cases;
    cases.push_back({Program({"/bin/sleep", "100"}), 0});
    cases.push_back({Program({"/nonexistent/program"}), ENOENT});
    cases.push_back({Program({"/etc/passwd"}), EACCES});  // not executable
    cases.push_back({Program({folder.path().string()}), EACCES});  // a folder
    cases.push_back({Program({"/bin/sleep", "100"}), 0});
    cases.push_back({Program({"/bin/true"}), ENOTDIR});
    cases.back().request.workingDirectory = folder / "plain";  // a file, not a folder
    cases.push_back({Program({"/bin/true"}), ENOENT});
    cases.back().request.workingDirectory = folder / "missing";
    cases.push_back({Program({"/bin/true"}), EINVAL});
    cases.back().request.fileLimit = inverted;
    cases.push_back({Program({"/bin/sleep", "100"}), 0});

    StartPipeline pipeline(cases.size());
    EXPECT_TRUE(pipeline.empty());
    for (const Case& c : cases) EXPECT_GE(pipeline.Begin(c.request), 0);
    EXPECT_TRUE(pipeline.full());
    EXPECT_THROW(pipeline.Begin(cases[0].request), std::logic_error);
    std::vector<ChildProcess> running;
    for (const Case& c : cases) {
        const std::string& program = c.request.arguments[0];
        try {
            running.push_back(pipeline.FinishOldest());
            EXPECT_EQ(c.error, 0) << program << " started";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), c.error) << program;
            EXPECT_EQ(std::string(error.what()).rfind("cannot start " + program, 0), 0u)
                << error.what();
        }
    }
    EXPECT_TRUE(pipeline.empty());
    EXPECT_THROW(pipeline.FinishOldest(), std::logic_error);
    ASSERT_EQ(running.size(), 3u);
    for (ChildProcess& child : running) {
        EXPECT_FALSE(child.TryReap()) << child.pid();
        EXPECT_TRUE(child.Signal(SIGKILL));
        EXPECT_TRUE(child.Reap().signaled);
    }
    EXPECT_TRUE(NoChildLeft()) << "a failed start was not reaped";
}

// Slots are reused once finished; each child still gets its own arguments and folder.
TEST(StartPipeline, ReusedSlotsKeepEachStartApart) {
    StartPipeline pipeline(3);
    std::vector<ChildProcess> children;
    for (int i = 0; i < 20; ++i) {
        if (pipeline.full()) children.push_back(pipeline.FinishOldest());
        SpawnRequest request = Program(
            {"/bin/sh", "-c", "[ \"$(pwd)\" = \"$1\" ] && exit \"$2\"; exit 99", "sh",
             i % 2 == 0 ? "/tmp" : "/", std::to_string(i)});
        request.workingDirectory = i % 2 == 0 ? "/tmp" : "/";
        pipeline.Begin(request);
    }
    while (!pipeline.empty()) children.push_back(pipeline.FinishOldest());
    ASSERT_EQ(children.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        ExitStatus status = children[static_cast<std::size_t>(i)].Reap();
        EXPECT_FALSE(status.signaled);
        EXPECT_EQ(status.code, i);
    }
}

// Starts nobody took are killed and reaped with the pipeline, and so is what a program
// that already ran left in its group: no zombie, no program left running.
TEST(StartPipeline, TheStartsLeftInFlightGoWithIt) {
    const test::TempFolder folder("pipe");
    const fs::path noted = folder / "background";
    // What the program leaves behind comes to this process when it ends, to be seen here.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    {
        StartPipeline pipeline(8);
        SpawnRequest leaver = Program(
            {"/bin/sh", "-c", "sleep 100 & echo $! > \"$1\"; exec sleep 100", "sh", noted});
        leaver.newProcessGroup = true;
        pipeline.Begin(leaver);
        for (int i = 0; i < 6; ++i) pipeline.Begin(Program({"/bin/sleep", "100"}));
        pipeline.Begin(Program({"/nonexistent/program"}));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (folder.Read("background").empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    const std::string background = folder.Read("background");
    const bool ended =
        !background.empty() &&
        EndsWithin(static_cast<pid_t>(std::stol(background)), std::chrono::seconds(5));
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_FALSE(background.empty()) << "the shell did not run";
    EXPECT_TRUE(ended) << "the program's background child outlived the pipeline";
    EXPECT_TRUE(NoChildLeft());
}

// A descriptor this process cannot open for the pidfd fails the Begin, not a later
// outcome: the child is killed and reaped at once, and the pipeline goes on.
TEST(StartPipeline, NoRoomForThePidfdFailsTheBeginAndLeavesNoChild) {
    StartPipeline pipeline(2);
    test::DescriptorsUsedUp descriptors(64);
    ASSERT_TRUE(descriptors.lowered());
    descriptors.TakeAll();
    std::optional<int> error;
    try {
        pipeline.Begin(Program({"/bin/sleep", "100"}));
    } catch (const std::system_error& failure) {
        error = failure.code().value();
        EXPECT_STREQ(failure.what(), "cannot hold /bin/sleep: Too many open files");
    }
    descriptors.GiveBack();
    EXPECT_EQ(error, EMFILE);
    EXPECT_TRUE(pipeline.empty());
    EXPECT_TRUE(NoChildLeft());
    pipeline.Begin(Program({"/bin/true"}));
    EXPECT_TRUE(pipeline.FinishOldest().Reap().Success());
}

}  // namespace
}  // namespace ftpd
