// The service host run as systemd runs it: notifications, the programs it starts, the stop.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

#include "ServiceHarness.h"

namespace ftpd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds one entry of the list file. The arguments are appended directly to the path, so a caller
// has to begin them with a space; CR LF ends the entry.
std::string Line(const fs::path& program, const std::string& arguments = {}) {
    return program.string() + arguments + "\r\n";
}

TEST(ServiceRun, StartsEveryProgramAndStopsThemAll) {
    // The folder's name holds a space, so its entry has to be quoted in the list. The link gives
    // the same probe program a second path, which lets the checks below tell the entries apart by
    // program path and working folder.
    ServiceHarness service;
    fs::path sub = service.root() / "sub dir";
    fs::create_directories(sub);
    fs::create_symlink(kProbeProgram, sub / "ftpharbor");
    // WriteList also has to lead the service to the list, since this test writes no registry
    // itself and a run without a registry file starts 0 programs (see NothingToStart).
    service.WriteList(Line(service.bin() / "ftpharbor") +
                      Line(service.bin() / "ftpharbor", " -a 'b c' \"d \\\"e\\\"\" $HOME *") +
                      "\"" + (sub / "ftpharbor").string() + "\" x\r\n");
    service.Start();

    // Receive is expected to give READY=1 first although progress reports are sent before it; a
    // test that wants to see those calls ReceiveAny.
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=3 of 3 programs started");
    std::vector<ProbeReport> probes = service.WaitForProbes(3);
    // The checks below index probes 0 to 2, so a wrong count has to end the test here.
    ASSERT_EQ(probes.size(), 3u);
    // One program of each shape: ordered by their argument counts, each is checked once.
    std::sort(probes.begin(), probes.end(), [](const ProbeReport& a, const ProbeReport& b) {
        // The counts include the program path: 1 for the bare entry, 2 for the quoted one with x,
        // 6 for the long one. The programs run side by side, so their reports may come in another
        // order than the list's.
        return a.arguments.size() < b.arguments.size();
    });
    for (const ProbeReport& probe : probes)
        EXPECT_THAT(probe.fds, ElementsAre(0, 1, 2)) << "descriptors leaked into a program";
    EXPECT_EQ(probes[0].cwd, service.bin().string());
    EXPECT_THAT(probes[0].arguments, ElementsAre((service.bin() / "ftpharbor").string()));
    // The working folder comes from the path as listed, so it is the link's folder and not the one
    // that holds the link's target.
    EXPECT_EQ(probes[1].cwd, sub.string());
    EXPECT_THAT(probes[1].arguments, ElementsAre((sub / "ftpharbor").string(), "x"));
    EXPECT_EQ(probes[2].cwd, service.bin().string());
    // Quotes group words and a backslash before a quote mark keeps the mark, but no shell takes
    // part: $HOME and * arrive as written.
    EXPECT_THAT(probes[2].arguments, ElementsAre((service.bin() / "ftpharbor").string(), "-a",
                                                 "b c", "d \"e\"", "$HOME", "*"));

    std::optional<ExitStatus> status = service.Stop();
    // Stop leaves this message unread, so it can still be received after the service has ended.
    EXPECT_EQ(service.Receive(), "STOPPING=1");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    // The reports are fetched again because the ones taken above were made before the stop and
    // cannot show whether SIGTERM arrived.
    for (const ProbeReport& probe : service.Probes()) {
        EXPECT_TRUE(probe.terminated) << probe.pid << " got no SIGTERM";
        EXPECT_FALSE(ProcessExists(probe.pid))
            << probe.pid << " outlived the service or was not reaped";
    }
    EXPECT_EQ(service.Output(), "");
}

// The list file's format and INIPath as edge cases: what starts, what the status says.
TEST(ServiceRun, ListFileCases) {
    struct Case {
        const char* name;
        std::string list;  // "@" stands for the folder of the stand-ins
        std::size_t started;
        // Blank lines count as entries, so this can exceed the number started: the first case has
        // 3 programs and 2 blank lines, which gives "3 of 5". A line end at the end of the file
        // adds no further entry.
        std::size_t entries;
    };
    // Lines end at CR LF or at a CR alone, not at LF. In the lone CR case the text after the
    // second line end is LF and a path; the LF belongs to the third entry and is trimmed from its
    // front, so there are 3 entries and not 4. An unclosed quote spoils its own line, and the next
    // one still starts.
    const std::vector<Case> cases = {
        {"blank and repeated lines", "@/ftpharbor\r\n\r\n  \t\r\n@/ftpharbor\r\n@/ftpharbor", 3, 5},
        {"a line that cannot start", "@/ftpharbor\r\n@/missing\r\n@/ftpharbor one\r\n", 2, 3},
        {"open quote", "@/ftpharbor \"x\r\n@/ftpharbor\r\n", 1, 2},
        {"LF alone stays in the line", "@/ftpharbor\n@/ftpharbor\n", 1, 1},
        {"lone CR ends a line, CR LF once", "@/ftpharbor\r@/ftpharbor\r\n\n@/ftpharbor", 3, 3},
        {"Ctrl+Z ends the file", "@/ftpharbor\r\n\x1a@/ftpharbor\r\n", 1, 1},
        {"control bytes trimmed", "\t\x01 @/ftpharbor \x1f\r\n", 1, 1},
        {"empty file", "", 0, 0},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message. A failed ASSERT leaves the whole test, so the cases
        // after it do not run.
        SCOPED_TRACE(c.name);
        ServiceHarness service;
        std::string list = c.list;
        // The search begins at the front again after a replacement, so the loop ends only because
        // the inserted folder path holds no "@" itself.
        for (std::size_t at = list.find('@'); at != std::string::npos; at = list.find('@')) {
            list.replace(at, 1, service.bin().string());
        }
        service.WriteList(list);
        service.Start();
        std::string expected = "READY=1\nSTATUS=" + std::to_string(c.started) + " of " +
                               std::to_string(c.entries) + " programs started";
        EXPECT_EQ(service.Receive(), expected);
        // The count is compared as well as awaited, so that a difference between the status text
        // and the programs really running is noticed.
        EXPECT_EQ(service.WaitForProbes(c.started).size(), c.started);
        std::optional<ExitStatus> status = service.Stop();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->Success());
        for (const ProbeReport& probe : service.Probes()) EXPECT_FALSE(ProcessExists(probe.pid));
    }
}

TEST(ServiceRun, ALineThatCannotStartIsLoggedAndTheOthersRun) {
    ServiceHarness service;
    // The entry that fails stands in the middle, so the test sees that the one after it is still
    // started.
    service.WriteList(Line(service.bin() / "ftpharbor") + Line(service.bin() / "missing") +
                      Line(service.bin() / "ftpharbor"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=2 of 3 programs started");
    EXPECT_EQ(service.WaitForProbes(2).size(), 2u);
    ASSERT_TRUE(service.Stop());
    EXPECT_EQ(service.Output(), "<4>Cannot start line 2 \u201C" +
                                    (service.bin() / "missing").string() +
                                    "\u201D: No such file or directory\n");
}

TEST(ServiceRun, A300ByteLineIsOneEntry) {
    ServiceHarness service;
    std::string argument(300, 'a');
    // A line split by a fixed-size buffer would show up twice: as more than one entry in the
    // status and as a shortened argument in the report.
    service.WriteList(Line(service.bin() / "ftpharbor", " " + argument));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=1 of 1 programs started");
    std::vector<ProbeReport> probes = service.WaitForProbes(1);
    ASSERT_EQ(probes.size(), 1u);
    // Argument 0 is the program path, so the long one is at index 1.
    EXPECT_EQ(probes[0].arguments.at(1), argument);
    ASSERT_TRUE(service.Stop());
}

// INIPath cases in which nothing starts, but the service runs and stops cleanly.
TEST(ServiceRun, NothingToStart) {
    // The cases remove one link after another between the service and its list: the file, the key,
    // the value, the value's content. INIPath under a different key must not be picked up, and a
    // value of spaces and tabs counts as none.
    const std::vector<std::pair<const char*, std::string>> registries = {
        {"no registry file", ""},
        {"no key",
         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
         "\"INIPath\"=\"/etc/x\"\r\n"},
        {"no value",
         "Windows Registry Editor Version "
         "5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"},
        {"blank value", RegistryWithIniPath(" \t ")},
    };
    for (const auto& [name, registry] : registries) {
        SCOPED_TRACE(name);
        ServiceHarness service;
        // The file is written only when the case has text for it, so that its absence is tested
        // too.
        if (!registry.empty()) service.WriteRegistry(registry);
        service.Start();
        EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=0 of 0 programs started");
        std::optional<ExitStatus> status = service.Stop();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->Success());
        // Having nothing to start is a normal state and leaves no journal entry, unlike an INIPath
        // that names a file that cannot be read.
        EXPECT_EQ(service.Output(), "");
    }
}

// Start failures: the journal entry, no READY, exit status 1, nothing started.
TEST(ServiceRun, StartFailures) {
    struct Case {
        const char* name;
        std::string registry;  // "@" stands for the list file's path
        // The expected start of the output, not the whole of it: a file error is followed by a
        // second entry that names the list file.
        std::string journal;
    };
    // INIPath is used with its blanks, so " @ " names no file although the list exists. A folder
    // in place of the file is told apart from a missing one, and a value of another type is
    // refused instead of being converted to text.
    const std::vector<Case> cases = {
        {"untrimmed INIPath names no file", RegistryWithIniPath(" @ "),
         "<3>Service failed on start: File not found\n"},
        {"list file missing", RegistryWithIniPath("@.missing"),
         "<3>Service failed on start: File not found\n"},
        {"list file is a folder", RegistryWithIniPath("@.d"),
         "<3>Service failed on start: File access denied\n"},
        {"INIPath is a number",
         "Windows Registry Editor Version "
         "5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
         "\"INIPath\"=dword:00000001\r\n",
         "<3>Service failed on start: Invalid data type for 'INIPath'\n"},
        {"INIPath is binary",
         "Windows Registry Editor Version "
         "5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
         "\"INIPath\"=hex:2f,65\r\n",
         "<3>Service failed on start: Invalid data type for 'INIPath'\n"},
        {"damaged registry file", "REGEDIT9\r\n", "<3>Service failed on start: The registry file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceHarness service;
        // A startable program is listed in every case, so that an empty probe list at the end
        // shows that the failure prevented the start. The registry that leads to this list is
        // replaced further down.
        service.WriteList(Line(service.bin() / "ftpharbor"));
        // Gives the "@.d" case its folder; the other cases do not refer to it.
        fs::create_directories(service.listPath().string() + ".d");
        std::string registry = c.registry;
        if (std::size_t at = registry.find('@'); at != std::string::npos) {
            registry.replace(at, 1, service.listPath().string());
        }
        service.WriteRegistry(registry);
        service.Start();
        std::optional<std::string> message = service.Receive();
        ASSERT_TRUE(message);
        EXPECT_THAT(*message, HasSubstr("STATUS=Service failed on start: "));
        EXPECT_THAT(*message, ::testing::Not(HasSubstr("READY=1")));
        std::optional<ExitStatus> status = service.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        // rfind with position 0 can match only at the front, so the result is 0 exactly when the
        // output begins with the expected text.
        EXPECT_EQ(service.Output().rfind(c.journal, 0), 0u) << service.Output();
        EXPECT_THAT(service.Probes(), IsEmpty());
    }
}

TEST(ServiceRun, AFileErrorNamesTheListFileInASecondEntry) {
    ServiceHarness service;
    // The registry names the list file, but the test does not write that file, which makes reading
    // it fail.
    service.WriteRegistry(RegistryWithIniPath(service.listPath().string()));
    service.Start();
    // The output is compared as a whole, so the service must have ended before it is read.
    ASSERT_TRUE(service.WaitForExit());
    EXPECT_EQ(service.Output(),
              "<3>Service failed on start: File not found\n"
              "<3>The program list file is \u201C" +
                  service.listPath().string() + "\u201D (INIPath in \u201C" +
                  service.registryPath().string() + "\u201D)\n");
}

TEST(ServiceRun, ExpandableStringIsReadUnexpanded) {
    ServiceHarness service;
    // "/tmp/tkXXXXXX/etc/$X" as hex(2), UTF-16LE with its NUL, and bytes after the NUL.
    fs::path listFile = service.root() / "etc" / "$X";
    WriteFile(listFile, Line(service.bin() / "ftpharbor"));
    std::string hex;
    // Each byte of the path becomes one UTF-16 unit with a zero high byte, which is right for
    // ASCII only: "/" turns into "2f,00,". The NUL is added as a string of length 1 because a
    // literal "\0" would count as empty. The "zz" after it must not become part of the path.
    for (char c : listFile.string() + std::string(1, '\0') + "zz") {
        char byte[8];
        // The cast keeps a negative char from being widened to eight hex digits. The text is 6
        // characters and a NUL, which fits into the 8 bytes.
        std::snprintf(byte, sizeof byte, "%02x,00,", static_cast<unsigned char>(c));
        hex += byte;
    }
    // Removes the comma after the last byte.
    hex.pop_back();
    // The key and value names are in other letter case than in the tests above, so finding the
    // list also shows that names are matched without regard to case.
    service.WriteRegistry(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\taskkeeper]\r\n"
        "\"inipath\"=hex(2):" +
        hex + "\r\n");
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=1 of 1 programs started");
    ASSERT_TRUE(service.Stop());
}

TEST(ServiceRun, AProgramThatEndedIsReapedAtOnceAndSkippedAtTheStop) {
    ServiceHarness service;
    // The program that ends by itself stands between two that keep running, so the stop has to
    // pass over an entry in the middle.
    service.WriteList(Line(service.bin() / "ftpharbor") + Line(service.bin() / "quick") +
                      Line(service.bin() / "ftpharbor"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=3 of 3 programs started");
    ASSERT_EQ(service.WaitForProbes(3).size(), 3u);

    // The quick one ends; the service host reaps it while it waits for the stop.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The end of the quick program and its reaping happen at their own pace, so the state is
    // polled until 2 pidfds and no zombie remain. The deadline turns a service that does not get
    // there into a failed check instead of a hanging test.
    DescriptorCount descriptors = service.Descriptors();
    while ((descriptors.pidfds != 2 || !service.Zombies().empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        descriptors = service.Descriptors();
    }
    EXPECT_THAT(service.Zombies(), IsEmpty());
    // 0, 1, 2, the epoll set, the signalfd, the notification socket, and one pidfd per
    // running program: no more.
    EXPECT_EQ(descriptors.pidfds, 2);
    EXPECT_EQ(descriptors.total, 6 + descriptors.pidfds);

    std::optional<ExitStatus> status = service.Stop();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    for (const ProbeReport& probe : service.Probes()) EXPECT_FALSE(ProcessExists(probe.pid));
}

TEST(ServiceRun, DescriptorsFollowTheNumberOfRunningPrograms) {
    ServiceHarness service;
    std::string list;
    // Every fourth program is the quick one: i = 0, 4, ... 36 makes 10 of them and leaves 30 that
    // keep running.
    for (int i = 0; i < 40; ++i) list += Line(service.bin() / (i % 4 == 0 ? "quick" : "ftpharbor"));
    service.WriteList(list);
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=40 of 40 programs started");
    ASSERT_EQ(service.WaitForProbes(40).size(), 40u);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (service.Descriptors().pidfds != 30 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    DescriptorCount descriptors = service.Descriptors();
    EXPECT_EQ(descriptors.pidfds, 30);
    // The 6 descriptors are the fixed ones listed in the test above. A pidfd kept for an ended
    // program would raise the total above 36.
    EXPECT_EQ(descriptors.total, 6 + 30);
    EXPECT_THAT(service.Zombies(), IsEmpty());
    ASSERT_TRUE(service.Stop());
}

TEST(ServiceRun, AProgramThatIgnoresSigtermIsKilledAfterTheGracePeriod) {
    ServiceHarness service;
    service.WriteList(Line(service.bin() / "stubborn") + Line(service.bin() / "ftpharbor"));
    service.Start();
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=2 of 2 programs started");
    // Both programs have to be running before the stop, or the time measured would not be that of
    // a program ignoring SIGTERM.
    ASSERT_EQ(service.WaitForProbes(2).size(), 2u);
    auto before = std::chrono::steady_clock::now();
    std::optional<ExitStatus> status = service.Stop();
    auto took = std::chrono::steady_clock::now() - before;
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    // Only a lower bound is checked, since a busy machine can make the stop longer. Having to kill
    // a program does not make the service's own exit a failure.
    EXPECT_GE(took, 4s);  // it waited for the grace period before SIGKILL
    for (const ProbeReport& probe : service.Probes()) EXPECT_FALSE(ProcessExists(probe.pid));
}

TEST(ServiceRun, ASigtermDuringTheStartIsHandledAfterIt) {
    ServiceHarness service;
    std::string list;
    // The long list makes the start last, so that the signal sent below arrives while programs are
    // still being started.
    for (int i = 0; i < 300; ++i) list += "/bin/sleep 1000\r\n";
    service.WriteList(list);
    service.Start();
    // The first progress report comes before the first program starts.
    EXPECT_EQ(service.ReceiveAny(),
              "EXTEND_TIMEOUT_USEC=30000000\nSTATUS=Reading the program list");
    EXPECT_EQ(service.ReceiveAny(),
              "EXTEND_TIMEOUT_USEC=30000000\nSTATUS=Starting programs: line 0 of 300");
    ASSERT_EQ(::kill(service.pid(), SIGTERM), 0);

    // The signal does not cut the start short: all 300 programs are reported first, and STOPPING=1
    // follows without a second signal.
    EXPECT_EQ(service.Receive(), "READY=1\nSTATUS=300 of 300 programs started");
    EXPECT_EQ(service.Receive(), "STOPPING=1");
    std::optional<ExitStatus> status = service.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Success());
    // The sleep programs send no probe reports, so leftovers are looked for among the test
    // process's own children.
    EXPECT_THAT(ChildrenOf(::getpid()), IsEmpty());
}

TEST(ServiceRun, NotStartedBySystemdLogsAndEnds) {
    ServiceHarness service;
    service.WriteList(Line(service.bin() / "ftpharbor"));
    service.Start(/*notify=*/false);
    std::optional<ExitStatus> status = service.WaitForExit();
    ASSERT_TRUE(status);
    // The exact code is left open here, unlike the 1 of a failed start.
    EXPECT_NE(status->code, 0);
    EXPECT_THAT(service.Output(), HasSubstr("can only be started by systemd"));
    EXPECT_THAT(service.Probes(), IsEmpty());
}

// Run as root, the service host starts programs as root: files others can change are refused.
TEST(ServiceRun, RefusesFilesOthersCanChangeWhenRunAsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a service host run as root checks this";
    struct Case {
        const char* name;
        bool registry;  // else the list file
        mode_t mode;
        bool otherOwner;
    };
    // Each case leaves one way to change the file: write permission for all, for the group, or for
    // an owner who is not root. Mode 0646 gives others the write bit but not the group, and 0644
    // is refused only because of the owner.
    const std::vector<Case> cases = {
        {"list file writable by all", false, 0666, false},
        {"list file writable by its group", false, 0664, false},
        {"list file owned by another user", false, 0644, true},
        {"registry writable by all", true, 0646, false},
        {"registry owned by another user", true, 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceHarness service;
        service.WriteList(Line(service.bin() / "ftpharbor"));
        // Both files have to exist after WriteList, or the chmod below fails and ends the test.
        fs::path file = c.registry ? service.registryPath() : service.listPath();
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        }
        service.Start();
        std::optional<ExitStatus> status = service.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        EXPECT_EQ(service.Output(), "<3>Service failed on start: Refusing \u201C" + file.string() +
                                        "\u201D: users other than root can change it\n");
        EXPECT_THAT(service.Probes(), IsEmpty());
    }
}

// Write permission on a folder is enough to replace a file in it, whatever the file's own mode is.
// The message therefore has to name the folder and not only the file.
TEST(ServiceRun, RefusesAListFileInAFolderOthersCanChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a service host run as root checks this";
    ServiceHarness service;
    fs::path open = service.root() / "open";
    fs::create_directories(open);
    ::chmod(open.c_str(), 0777);
    WriteFile(open / "list.ini", Line(service.bin() / "ftpharbor"));
    service.WriteRegistry(RegistryWithIniPath((open / "list.ini").string()));
    service.Start();
    ASSERT_TRUE(service.WaitForExit());
    EXPECT_EQ(service.Output(), "<3>Service failed on start: Refusing \u201C" +
                                    (open / "list.ini").string() +
                                    "\u201D: users other than root can change its folder \u201C" +
                                    open.string() + "\u201D\n");
}

}  // namespace
}  // namespace ftpd::test
