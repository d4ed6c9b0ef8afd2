// `TaskKeeperMng --install FOLDER` run as a script runs it: no display, its answer on the
// console, its exit status the outcome.
#include <gtest/gtest.h>

#include <string_view>

#include "InstallerTestSupport.h"
#include "platform/ChildProcess.h"

extern char** environ;

namespace ftpd::test {
namespace {

struct Answer {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs the built TaskKeeperMng (beside the built `service`) with `arguments`, in this
// process's environment (its TASKKEEPER_ROOT) plus `extra`.
Answer RunInstaller(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& extra = {}) {
    // The strings are all in place before their pointers are taken: a vector that grows moves its
    // strings and would leave the pointers dangling. Both vectors must also outlive the run, since
    // the request holds only a pointer.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    entries.insert(entries.end(), extra.begin(), extra.end());
    std::vector<char*> pointers;
    for (std::string& entry : entries) pointers.push_back(entry.data());
    // The environment array ends with a null pointer, as environ itself does.
    pointers.push_back(nullptr);

    SpawnRequest request;
    request.arguments = {FTPD_TASKKEEPERMNG_BIN};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.environment = pointers.data();
    ProgramRun run = RunProgram(request);
    // A run ended by a signal gives -1, which no exit status can equal, so a crash never passes
    // for an expected failure.
    return {run.status.signaled ? -1 : run.status.code, run.output};
}

bool Holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST(InstallCommandTest, InstallsWithoutADisplayAndASecondInstallIsRefused) {
    InstallerSandbox sandbox;
    // Only the FTP server is put in the folder; no `service` is placed beside it, and the install
    // must still succeed.
    sandbox.PlaceServer();
    // A display that cannot be opened: a window, or a box from the service host, would fail.
    Answer first = RunInstaller({"--install", sandbox.folder().string()}, {"DISPLAY=:97"});
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(Holds(first.output, "Service installed successfully")) << first.output;
    EXPECT_EQ(ReadFile(sandbox.listFile()), (sandbox.folder() / "ftpharbor").string() + "\r\n");
    EXPECT_TRUE(Holds(ReadFile(sandbox.registryFile()),
                      "\"INIPath\"=\"" + sandbox.listFile().string() + "\""));
    EXPECT_TRUE(Holds(ReadFile(sandbox.unitFile()), "Type=notify"));

    // The sandbox still holds what the first run wrote, so this run meets an install already in
    // place and must end with 1.
    Answer second = RunInstaller({"--install", sandbox.folder().string()}, {"DISPLAY=:97"});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(Holds(second.output, "already installed")) << second.output;
}

// Status 2 stands for wrong arguments and 1 for an install that could not be done. In either case
// the list, registry and unit files must not appear.
TEST(InstallCommandTest, WhatGoesWrongIsToldAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // "FOLDER" stands for the sandbox's folder
        std::vector<std::string> environment;
        int status;
        std::vector<std::string> told;
    };
    // The two cases without ftpharbor expect the same English message in both locales; only the
    // sentence about the folder is translated.
    const std::vector<Case> cases = {
        {"no folder", {"--install"}, {}, 2, {"Usage: TaskKeeperMng --install FOLDER"}},
        {"two folders", {"--install", "FOLDER", "FOLDER"}, {}, 2, {"Usage:"}},
        {"no ftpharbor",
         {"--install", "FOLDER"},
         {"LANG=en_US.UTF-8", "LANGUAGE="},
         1,
         {"TaskKeeperMng: No SorrelFTPD execution file founded!\n",
          "ftpharbor was looked for in the folder"}},
        {"no ftpharbor, in Chinese",
         {"--install", "FOLDER"},
         {"LANG=zh_TW.UTF-8", "LANGUAGE=zh_TW"},
         1,
         {"No SorrelFTPD execution file founded!", "中尋找 ftpharbor。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before RunInstaller, which copies this process's environment: the sandbox sets
        // the TASKKEEPER_ROOT that the child works under. Being new for each case, it also ensures
        // that a file found below was written by this run.
        InstallerSandbox sandbox;
        // The folder's path is known only once the sandbox exists, so the placeholder is replaced
        // in a copy of the constant case.
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments)
            if (argument == "FOLDER") argument = sandbox.folder().string();
        Answer answer = RunInstaller(arguments, c.environment);
        EXPECT_EQ(answer.status, c.status) << answer.output;
        for (const std::string& part : c.told) EXPECT_TRUE(Holds(answer.output, part)) << answer.output;
        EXPECT_FALSE(fs::exists(sandbox.listFile()));
        EXPECT_FALSE(fs::exists(sandbox.registryFile()));
        EXPECT_FALSE(fs::exists(sandbox.unitFile()));
    }
}

}  // namespace
}  // namespace ftpd::test
