// The service host tried harder: long lists under systemd's file limit, every signal,
// programs that leave children behind or end on their own, files that are no files, and
// programs that users other than root could change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "ServiceHarness.h"

namespace ftpd::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::string Line(const fs::path& program, const std::string& arguments = {}) {
    return program.string() + arguments + "\r\n";
}

std::string Repeat(const std::string& line, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += line;
    return list;
}

// The soft and hard limit on open files of a running process, from /proc.
std::string OpenFileLimits(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.rfind("Max open files", 0) != 0) continue;
        std::istringstream fields(line.substr(14));
        std::string soft, hard;
        fields >> soft >> hard;
        return soft + ":" + hard;
    }
    return {};
}

// Lines of the journal that start with `prefix`.
std::vector<std::string> EntriesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> entries;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) entries.push_back(line);
    }
    return entries;
}

void ExpectAllGone(ServiceHarness& service) {
    for (pid_t child : ChildrenOf(service.pid())) EXPECT_TRUE(WaitUntilGone(child)) << child;
    EXPECT_THAT(ChildrenOf(::getpid()), IsEmpty()) << "programs outlived the service host";
}

// systemd starts services with a soft limit of 1024 open files (and a far higher hard
// limit); the host holds a descriptor per running program.
TEST(ServiceHardening, MoreProgramsThanTheSoftFileLimitAllRun) {
    ServiceHarness service;
    service.WriteList(Repeat("/bin/sleep 1000\r\n", 1100));
    service.Start(true, "1024:4096");
    EXPECT_EQ(service.Receive(60s), "READY=1\nSTATUS=1100 of 1100 programs started");
    std::vector<pid_t> programs = ChildrenOf(service.pid());
    EXPECT_EQ(programs.size(), 1100u);
    ASSERT_FALSE(programs.empty());
    // The programs get the limit the host was given, not the one it raised for itself.
    EXPECT_EQ(OpenFileLimits(programs.front()), "1024:4096");
    EXPECT_EQ(OpenFileLimits(service.pid()), "4096:4096");

    // systemd heard from the start before the first program and then as it went on, each
    // time with more time and the line reached.
    ASSERT_GE(service.progress().size(), 2u);
    EXPECT_EQ(service.progress()[0],
              "EXTEND_TIMEOUT_USEC=30000000\nSTATUS=Reading the program list");
    EXPECT_EQ(service.progress()[1],
              "EXTEND_TIMEOUT_USEC=30000000\nSTATUS=Starting programs: line 0 of 1100");
    std::size_t reached = 0;
    for (std::size_t i = 1; i < service.progress().size(); ++i) {
        const std::string& report = service.progress()[i];
        EXPECT_THAT(report,
                    StartsWith("EXTEND_TIMEOUT_USEC=30000000\nSTATUS=Starting programs: line "));
        std::size_t line = std::stoul(report.substr(report.rfind("line ") + 5));
        EXPECT_GE(line, reached);
        reached = line;
    }

    std::optional<ExitStatus> status = service.Stop(60s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    EXPECT_EQ(service.Output(), "");
    ExpectAllGone(service);
}

// With no room above the limit, the host starts what it can, says why the rest did not
// start, still reaches READY=1 and stops what it started.
TEST(ServiceHardening, AListTooLongForTheHardLimitStartsAsFarAsItGoes) {
    ServiceHarness service;
    service.WriteList(Repeat("/bin/sleep 1000\r\n", 1100));
    service.Start(true, "1024");
    std::optional<std::string> ready = service.Receive(60s);
    ASSERT_TRUE(ready);
    ASSERT_THAT(*ready, StartsWith("READY=1\nSTATUS="));
    std::size_t started = std::stoul(ready->substr(ready->find("STATUS=") + 7));
    EXPECT_GT(started, 900u);
    EXPECT_LT(started, 1100u);
    EXPECT_EQ(ChildrenOf(service.pid()).size(), started);

    std::optional<ExitStatus> status = service.Stop(60s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    EXPECT_EQ(service.Output(),
              "<3>Lines " + std::to_string(started + 1) +
                  " to 1100 of the program list were not started: the service host may hold "
                  "1024 open files (its limit) and keeps 16 of them for its own work\n");
    ExpectAllGone(service);
}

TEST(ServiceHardening, SigtermSigintAndSigquitStop) {
    for (int signal : {SIGTERM, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(::sigabbrev_np(signal));
        ServiceHarness service;
        service.WriteList(Line(service.bin() / "ftpharbor") + Line(service.bin() / "ftpharbor"));
        service.Start();
        EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=2 of 2 programs started");
        ASSERT_EQ(service.WaitForProbes(2).size(), 2u);
        ASSERT_EQ(::kill(service.pid(), signal), 0);
        std::optional<ExitStatus> status = service.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->Success());
        EXPECT_EQ(service.Receive(), "STOPPING=1");
        for (const ProbeReport& probe : service.Probes()) {
            EXPECT_TRUE(probe.terminated);
            EXPECT_FALSE(ProcessExists(probe.pid));
        }
    }
}

// Signals whose default action would end the host (and orphan its programs) change nothing.
TEST(ServiceHardening, OtherSignalsLeaveTheServiceRunning) {
    ServiceHarness service;
    service.WriteList(Line(service.bin() / "ftpharbor"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=1 of 1 programs started");
    ASSERT_EQ(service.WaitForProbes(1).size(), 1u);
    for (int signal : {SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO,
                       SIGPWR, SIGXCPU, SIGXFSZ, SIGRTMIN, SIGRTMAX}) {
        ASSERT_EQ(::kill(service.pid(), signal), 0);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(service.WaitForExit(0ms)) << "a signal ended the service host";
    EXPECT_FALSE(service.Probes().at(0).terminated);

    std::optional<ExitStatus> status = service.Stop();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    EXPECT_EQ(service.Output(),
              "<6>SIGHUP ignored: the program list is read only when the service starts; "
              "restart the service to read it again\n");
    EXPECT_TRUE(service.Probes().at(0).terminated);
}

// A program's background child is in its process group and is stopped with it, even one
// that ignores SIGTERM.
TEST(ServiceHardening, TheStopReachesWhatAProgramLeftInTheBackground) {
    ServiceHarness service;
    service.WriteList(Line(service.bin() / "forker") + Line(service.bin() / "ftpharbor"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=2 of 2 programs started");
    ASSERT_EQ(service.WaitForProbes(2).size(), 2u);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (service.BackgroundProbes().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    std::vector<pid_t> background = service.BackgroundProbes();
    ASSERT_EQ(background.size(), 1u);

    std::optional<ExitStatus> status = service.Stop();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    EXPECT_TRUE(WaitUntilGone(background[0], 2s)) << "the background child outlived the stop";
    for (const ProbeReport& probe : service.Probes()) {
        EXPECT_TRUE(probe.terminated);
        EXPECT_TRUE(WaitUntilGone(probe.pid, 2s));
    }
    // It ended with its program, not after the grace period, and without an entry.
    EXPECT_EQ(service.Output(), "");
}

// A program that ends on its own: an entry with how it ended, and systemd's status follows.
TEST(ServiceHardening, AProgramThatEndsOnItsOwnIsLoggedAndCounted) {
    ServiceHarness service;
    service.WriteList(Line(service.bin() / "ftpharbor") + Line(service.bin() / "quick") +
                      Line(service.bin() / "failing") + Line(service.bin() / "ftpharbor"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=4 of 4 programs started");
    std::vector<ProbeReport> probes = service.WaitForProbes(4);
    ASSERT_EQ(probes.size(), 4u);
    // Kill the first ftpharbor once the other two have ended and been counted.
    pid_t first = 0;
    for (const ProbeReport& probe : probes) {
        if (probe.arguments.at(0) == (service.bin() / "ftpharbor").string() &&
            (first == 0 || probe.pid < first)) {
            first = probe.pid;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (EntriesStartingWith(service.Output(), "<").size() < 2 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    std::optional<std::string> status;
    do {
        status = service.Receive();
    } while (status && *status != "STATUS=1 of 4 programs running");
    EXPECT_EQ(status, "STATUS=1 of 4 programs running");

    std::string output = service.Output();
    const std::string bin = service.bin().string();
    EXPECT_THAT(output, HasSubstr("<6>The program of line 2 \u201C" + bin +
                                  "/quick\u201D ended on its own with exit status 0\n"));
    EXPECT_THAT(output, HasSubstr("<4>The program of line 3 \u201C" + bin +
                                  "/failing\u201D ended on its own with exit status 3\n"));
    ASSERT_TRUE(service.Stop());
    EXPECT_THAT(service.Output(), HasSubstr("ended on its own by signal SIGKILL\n"));
    EXPECT_EQ(EntriesStartingWith(service.Output(), "<").size(), 3u) << service.Output();
}

TEST(ServiceHardening, EscalationToSigkillNamesTheProgram) {
    ServiceHarness service;
    service.WriteList(Line(service.bin() / "ftpharbor") + Line(service.bin() / "stubborn"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=2 of 2 programs started");
    ASSERT_EQ(service.WaitForProbes(2).size(), 2u);
    ASSERT_TRUE(service.Stop());
    EXPECT_EQ(service.Output(),
              "<4>The program of line 2 \u201C" + (service.bin() / "stubborn").string() +
                  "\u201D did not end within 5 seconds of SIGTERM: it was killed with SIGKILL\n");
}

// List lines reach the journal as one entry each, whatever bytes they hold; an unquoted
// path with blanks gets a hint.
TEST(ServiceHardening, JournalEntriesFromListLines) {
    ServiceHarness service;
    fs::path blanks = service.root() / "Sorrel FTPD";
    fs::create_directories(blanks);
    fs::create_symlink(kProbeProgram, blanks / "ftpharbor");
    const std::string bin = service.bin().string();
    service.WriteList(bin + "/missing\n<3>forged\tentry \\x\r\n" +  //
                      blanks.string() + "/ftpharbor -x\r\n" +       //
                      blanks.string() + "/nothing here\r\n" +       //
                      "\"" + blanks.string() + "/ftpharbor\"\r\n");
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=1 of 4 programs started");
    ASSERT_TRUE(service.Stop());
    const std::string root = service.root().string();
    EXPECT_EQ(service.Output(),
              "<4>Cannot start line 1 \u201C" + bin +
                  "/missing\\n<3>forged\\tentry \\\\x\u201D: No such file or directory\n"
                  "<4>Cannot start line 2 \u201C" +
                  root +
                  "/Sorrel FTPD/ftpharbor -x\u201D: No such file or directory "
                  "(a path with blanks must be written in double quotes: \"" +
                  root +
                  "/Sorrel FTPD/ftpharbor\")\n"
                  "<4>Cannot start line 3 \u201C" +
                  root + "/Sorrel FTPD/nothing here\u201D: No such file or directory\n");
}

// Files that are no regular files are refused before anything is read, for every user;
// so is a file too large for a list.
TEST(ServiceHardening, ListAndRegistryFilesThatAreNoFiles) {
    struct Case {
        const char* name;
        bool registry;  // else the list file
        void (*make)(const fs::path&);
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"list file is a FIFO", false,
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a FIFO (named pipe), not a regular file"},
        {"list file is a link to /dev/zero", false,
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a regular file"},
        {"list file is too large", false,
         [](const fs::path& p) { WriteFile(p, Repeat("/bin/sleep 1000\r\n", 300'000)); },
         "it holds more than 4 MiB, more than a program list or registry file can"},
        {"registry file is a FIFO", true,
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a FIFO (named pipe), not a regular file"},
        {"registry file is a link to /dev/zero", true,
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceHarness service;
        service.WriteList(Line(service.bin() / "ftpharbor"));
        fs::path file = c.registry ? service.registryPath() : service.listPath();
        fs::remove(file);
        c.make(file);
        service.Start();
        std::optional<ExitStatus> status = service.WaitForExit();
        ASSERT_TRUE(status) << "the service host hangs";
        EXPECT_EQ(status->code, 1);
        EXPECT_EQ(service.Output(), "<3>Service failed on start: Refusing \u201C" + file.string() +
                                        "\u201D: " + c.reason + "\n");
        EXPECT_THAT(service.Probes(), IsEmpty());
    }
}

// Run as root, the host starts no program that users other than root could change.
TEST(ServiceHardening, RefusesProgramsOthersCanChangeWhenRunAsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a service host run as root checks this";
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        uid_t fileOwner;
        bool throughLink;     // named through a link in a trusted folder
        std::string culprit;  // "folder", "file" or empty when the program starts
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"folder writable by all", 0777, 0755, 0, false, "folder", "it is writable by all users"},
        {"folder writable by its group", 0775, 0755, 0, false, "folder",
         "it is writable by its group"},
        {"folder of another user", 0755, 0755, 0, false, "folder",
         "it is owned by user 65534, not by root"},
        {"program writable by all", 0755, 0777, 0, false, "file", "it is writable by all users"},
        {"program of another user", 0755, 0755, 65534, false, "file",
         "it is owned by user 65534, not by root"},
        {"link to a program in an open folder", 0777, 0755, 0, true, "folder",
         "it is writable by all users"},
        {"sticky folder", 01777, 0755, 0, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceHarness service;
        fs::path folder = service.root() / "programs";
        fs::create_directories(folder);
        fs::path program = folder / "ftpharbor";
        fs::copy_file(kProbeProgram, program);
        ASSERT_EQ(::chmod(program.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chown(program.c_str(), c.fileOwner, 0), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if (std::string(c.name) == "folder of another user") {
            ASSERT_EQ(::chown(folder.c_str(), 65534, 0), 0);
        }
        fs::path named = program;
        if (c.throughLink) {
            named = service.bin() / "linked";
            fs::create_symlink(program, named);
        }
        service.WriteList(Line(named));
        service.Start();
        const bool starts = c.culprit.empty();
        EXPECT_EQ(service.Receive(), std::string("READY=1\nSTATUS=") + (starts ? "1" : "0") +
                                         " of 1 programs started");
        EXPECT_EQ(service.WaitForProbes(starts ? 1 : 0, starts ? 10s : 0s).size(),
                  starts ? 1u : 0u);
        ASSERT_TRUE(service.Stop());
        if (starts) {
            EXPECT_EQ(service.Output(), "");
        } else {
            fs::path culprit = c.culprit == "file" ? program : folder;
            EXPECT_EQ(service.Output(), "<4>Cannot start line 1 \u201C" + named.string() +
                                            "\u201D: users other than root can change \u201C" +
                                            culprit.string() + "\u201D: " + c.reason + "\n");
        }
    }
}

}  // namespace
}  // namespace ftpd::test
