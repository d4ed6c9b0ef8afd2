// ftpdconf design: the five pages' defaults, checks and messages, and Finish's files.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "platform/HostAddresses.h"

namespace ftpd::test {
namespace {

// The address page 1 selects on this host: the one the system reports last.
std::string SelectedHostAddress() {
    // The order of the list matters here: the last entry is what the expected SERVER_IP line is
    // built from, so a change in how HostIPv4Addresses() orders its result shows up in the tests
    // that call Definition().
    const auto addresses = HostIPv4Addresses();
    // back() on an empty vector is undefined, so a host without an IPv4 address yields an empty
    // string, and the expected line becomes a bare "SERVER_IP=".
    return addresses.empty() ? std::string() : addresses.back();
}

// Builds the expected bytes of a definition for a whole-file comparison, so key order and the CRLF
// line ends count as much as the values. The name goes into both SERVER_NAME and the VFSFILE path,
// while the users and allow files are called default whatever the name is. A caller passing its
// own middle must end it with \r\n, because VFSFILE= is appended directly to it.
std::string Definition(const std::string& folder, const std::string& name = "SorrelFTPD32",
                       const std::string& middle =
                           "LISTEN_PORT=21\r\nALLOW_ANON=1\r\n"
                           "USE_ANON_MAX=1\r\nANON_MAX=16\r\n"
                           "USE_USER_MAX=1\r\nUSER_MAX=32\r\n"
                           "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\n"
                           "IPCHK=0\r\nIPCHK_DATA=0\r\n"
                           "PASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\n") {
    return "[FTPD]\r\nSERVER_NAME=" + name + "\r\nSERVER_IP=" + SelectedHostAddress() + "\r\n" +
           middle + "VFSFILE=" + folder + "/" + name + ".vfs\r\nUSRFILE=" + folder +
           "/default.user\r\nIPFILE=" + folder +
           "/default.allow\r\nUSE_DATAPORT_RANGE=0\r\nPORT_FROM=200\r\nPORT_TO=500\r\n"
           "TIMEOUT=600\r\n";
}

// Gives each test a folder to design in and an existing server root inside it. googletest
// constructs a new fixture object for each TEST_F, so the members never carry over from one test
// to the next.
class Design : public testing::Test {
protected:
    // Creates the root directory before any command runs, because a design whose root does not
    // exist is refused with status 1. The paths are kept as strings since the expected file
    // contents and messages are put together by concatenation.
    void SetUp() override {
        folder.Dir("root");
        dir = folder.path().string();
        root = (folder / "root").string();
    }
    // Takes the arguments by value because it puts "design" in front of them. The command is given
    // the test folder, so relative names such as srv/main.ftpd mean the same files that
    // folder.Read() and folder.Exists() look at. Other subcommands have to go through folder.Run()
    // instead.
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "design");
        return RunFtpdconf({args, folder.path(), {}, {}});
    }
    CliFolder folder;
    // Holds no trailing slash: the expectations add "/default.user" and the like themselves.
    std::string dir;
    std::string root;
};

// Gives just the root directory, the one setting without a usable default, and compares the
// results whole, so an extra key, a changed default or a different line end fails the test.
TEST_F(Design, DefaultsWriteWhatFinishWrites) {
    const CliResult result = Run({"--root-directory", root});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("SorrelFTPD32.ftpd"), Definition(dir));
    // Without a users file and without --mount, the root line gets default as owner and group and
    // mode 754. Compare the users file test below, where the mount editor takes part and the same
    // line becomes adam|ops|755.
    EXPECT_EQ(folder.Read("SorrelFTPD32.vfs"), root + "|/|default|default|754|r\r\n");
    EXPECT_EQ(folder.Read("ftpharbor.startup"), "ftpdstart SorrelFTPD32.ftpd\r\n");
    // The definition names these two files in USRFILE and IPFILE although neither is created; the
    // two messages checked below tell the user so.
    EXPECT_FALSE(folder.Exists("default.user"));
    EXPECT_FALSE(folder.Exists("default.allow"));
    // The page's messages, naming the files.
    EXPECT_EQ(result.err,
              "ftpdconf: your *.user file is empty , you will need to add a new user to your "
              "user file later , otherwise no one can login your FTP server (" +
                  dir +
                  "/default.user)\n"
                  "ftpdconf: your *.allow (IP allowing file) is empty , setup will not save it "
                  "for you and the IP checking is disabled (" +
                  dir + "/default.allow)\n");
}

// Uses values that differ from the defaults, so an option that failed to reach its key would show
// up as the default, for example LISTEN_PORT=21 instead of 2121 or ANON_MAX=16 instead of 5. The
// limits are given together with the switches that turn them off, which shows that a number such
// as USER_MAX=6 is stored even while USE_USER_MAX is 0.
TEST_F(Design, EveryOptionReachesItsKey) {
    // clang-format off
    const CliResult result = Run(
        {"--root-directory", root, "--server-name", "main", "--listen-port", "2121",
         "--server-ip", "192.0.2.77", "--no-auto-choose-ip", "--no-allow-anonymous",
         "--no-use-anonymous-max", "--anonymous-max", "5", "--no-use-user-max", "--user-max",
         "6", "--no-use-max-users-per-ip", "--max-users-per-ip", "7", "--ip-check-mode",
         "after-login", "--check-data-connection-ip", "--pasv-ip-rolling",
         "--use-data-port-range", "--port-from", "3000", "--port-to", "2000", "--no-timeout",
         "--timeout-seconds", "90", "--definition-file", "d/main.ftpd", "--vfs-file",
         "d/main.vfs", "--allow-file", "d/main.allow", "--no-startup"});
    // clang-format on
    folder.Dir("d");
    ASSERT_EQ(result.status, 1);  // the folder d did not exist yet
    // The message has to name the path that could not be written, as the command line holds
    // several paths under d.
    EXPECT_NE(result.err.find("d/main.ftpd"), std::string::npos) << result.err;

    // clang-format off
    const CliResult again = Run(
        {"--root-directory", root, "--server-name", "main", "--listen-port", "2121",
         "--server-ip", "192.0.2.77", "--no-auto-choose-ip", "--no-allow-anonymous",
         "--no-use-anonymous-max", "--anonymous-max", "5", "--no-use-user-max", "--user-max",
         "6", "--no-use-max-users-per-ip", "--max-users-per-ip", "7", "--ip-check-mode",
         "after-login", "--check-data-connection-ip", "--pasv-ip-rolling",
         "--use-data-port-range", "--port-from", "3000", "--port-to", "2000", "--no-timeout",
         "--timeout-seconds", "90", "--definition-file", "d/main.ftpd", "--vfs-file",
         "d/main.vfs", "--allow-file", "d/main.allow", "--no-startup"});
    // clang-format on
    EXPECT_EQ(again.status, 0) << again.err;
    // Not an address of this host: the page keeps it as given, and says so.
    EXPECT_NE(again.err.find("WARNING: 192.0.2.77 is not an address of this host"),
              std::string::npos)
        << again.err;
    // A range from 3000 down to 2000 is stored as entered; TIMEOUT is 0 while it is off.
    EXPECT_EQ(folder.Read("d/main.ftpd"),
              "[FTPD]\r\nSERVER_NAME=main\r\nSERVER_IP=192.0.2.77\r\nLISTEN_PORT=2121\r\n"
              "ALLOW_ANON=0\r\nUSE_ANON_MAX=0\r\nANON_MAX=5\r\nUSE_USER_MAX=0\r\nUSER_MAX=6\r\n"
              "USE_MAXUSER_PER_IP=0\r\nMAXUSER_PER_IP=7\r\nIPCHK=2\r\nIPCHK_DATA=1\r\n"
              "PASV_IP_ROLLING=1\r\nAUTO_CHOOSE_IP=0\r\nVFSFILE=d/main.vfs\r\nUSRFILE=" +
                  dir +
                  "/default.user\r\nIPFILE=d/main.allow\r\nUSE_DATAPORT_RANGE=1\r\n"
                  "PORT_FROM=3000\r\nPORT_TO=2000\r\nTIMEOUT=0\r\n");
    // With --no-startup the list is not even created, whereas a plain design creates it when it is
    // absent.
    EXPECT_FALSE(folder.Exists("ftpharbor.startup"));
}

// The two settings behave differently from the connection limits. Without --use-data-port-range
// the typed 1000 and 1100 are dropped and the defaults 200 and 500 are written. The time-out is on
// by default, so its 120 is kept; with --no-timeout it would be written as 0.
TEST_F(Design, RangeAndTimeOutKeptOnlyWhileTicked) {
    ASSERT_EQ(Run({"--root-directory", root, "--port-from", "1000", "--port-to", "1100",
                   "--timeout-seconds", "120"})
                  .status,
              0);
    const std::string written = folder.Read("SorrelFTPD32.ftpd");
    // One search string spans three lines, so it also checks that the keys follow each other in
    // this order.
    EXPECT_NE(written.find("PORT_FROM=200\r\nPORT_TO=500\r\nTIMEOUT=120\r\n"), std::string::npos)
        << written;
}

// The pages' checks in their order; a refused design writes nothing at all.
TEST_F(Design, ThePagesChecksAndMessages) {
    // Exists but is not a directory: as a server root it must be refused with the same message as
    // a missing path.
    folder.Write("afile", "x");
    // The error is a part of the expected stderr, not the whole of it, and also serves as the
    // trace label. Status 1 stands for a value that a check refuses, 2 for an option whose text
    // cannot be parsed, such as the address 10.0.0.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    // Many cases sit just past a limit: 33 characters against 32, 256 bytes against 255, 59
    // seconds against 60, port 0 against 1. 3000000000 does not fit a signed 32-bit integer, so it
    // would catch a number that wraps before its range is checked. Some cases pin order or scope:
    // the long name is reported before the missing root "x", and --anonymous-max 0 is refused even
    // though --no-use-anonymous-max turns that limit off.
    const std::vector<Case> cases = {
        {{}, 1, "ERROR: the server root directory can not be empty"},
        {{"--root-directory", "nowhere"},
         1,
         "ERROR: the server root directory nowhere does not exist"},
        {{"--root-directory", "afile"}, 1, "ERROR: the server root directory afile does not exist"},
        // A warning of a design that is then refused is not told: only the refusal.
        {{"--server-ip", "192.0.2.77", "--root-directory", "nowhere"},
         1,
         "ftpdconf: ERROR: the server root directory nowhere does not exist\n"},
        {{"--server-name", std::string(33, 'n'), "--root-directory", "x"},
         1,
         "ERROR: --server-name (Server name): enter no more than 32 characters."},
        {{"--listen-port", "twenty-one"},
         1,
         "ERROR: --listen-port (Server port): enter a number from 1 to 65535."},
        {{"--listen-port", "0"},
         1,
         "ERROR: --listen-port (Server port): enter a number from 1 to 65535."},
        {{"--listen-port", "3000000000"},
         1,
         "ERROR: --listen-port (Server port): enter a number from 1 to 65535."},
        {{"--port-from", "70000"},
         1,
         "ERROR: --port-from (First PASV port): enter a number from 1 to 65535."},
        {{"--server-name", "../escape"},
         1,
         "ERROR: --server-name (Server name): it names the server's files, so it cannot be "
         "empty, \u201C.\u201D or \u201C..\u201D, nor hold \u201C/\u201D."},
        {{"--server-name", ""}, 1, "ERROR: --server-name (Server name): it names"},
        {{"--server-name", ".."}, 1, "ERROR: --server-name (Server name): it names"},
        {{"--server-name", "."}, 1, "ERROR: --server-name (Server name): it names"},
        {{"--anonymous-max", "0", "--no-use-anonymous-max"},
         1,
         "ERROR: --anonymous-max (Max anonymous connections): enter a number from 1 to 65535."},
        {{"--user-max", "70000"},
         1,
         "ERROR: --user-max (Max normal connections): enter a number from 1 to 65535."},
        {{"--root-directory", std::string(256, 'r')},
         1,
         "ERROR: --root-directory (Root directory): enter a path of no more than 255 bytes."},
        {{"--timeout-seconds", "59", "--no-timeout"},
         1,
         "ERROR: --timeout-seconds (Seconds of idling): enter a number from 60 to 100000."},
        {{"--port-to", "-1"},
         1,
         "ERROR: --port-to (Last PASV port): enter a number from 1 to 65535."},
        {{"--definition-file", std::string(256, 'd')},
         1,
         "ERROR: --definition-file (Server configuration file): enter a path of no more than 255 "
         "bytes."},
        {{"--ip-check-mode", "always"},
         2,
         "--ip-check-mode: \u201Calways\u201D is not none, before-login or after-login"},
        {{"--server-ip", "10.0.0"}, 2, "--server-ip: \u201C10.0.0\u201D is not an IPv4 address"},
        {{"--mount", "/x"}, 2, "--mount: \u201C/x\u201D is not PHYSICAL|VIRTUAL"},
        {{"--mount", "afile|/x|default|default|754|r"},
         1,
         "ERROR: physical path afile does not exist"},
        {{"--mount", root + "|/x", "--mount", root + "|/x"},
         1,
         "ERROR: virtual path /x is mounted twice: give each virtual path one --mount\n"},
    };
    // The cases share one folder, which works because each of them must leave no output behind; a
    // definition left by one could make a later one fail for another reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A copy, since the table is const and the root directory may have to be appended.
        std::vector<std::string> args = c.args;
        // Later pages are only reached with a valid root directory.
        if (std::find(args.begin(), args.end(), "--root-directory") == args.end() &&
            !c.error.starts_with("ERROR: the server root directory can not be empty")) {
            // For example, {"--listen-port", "0"} runs as --listen-port 0 --root-directory
            // followed by the fixture's root. The case with no arguments is left alone because the
            // absent root is what it tests, and cases that bring their own --root-directory keep
            // it.
            args.insert(args.end(), {"--root-directory", root});
        }
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("WARNING"), std::string::npos) << result.err;
        EXPECT_FALSE(folder.Exists("SorrelFTPD32.ftpd"));
        EXPECT_FALSE(folder.Exists("SorrelFTPD32.vfs"));
        // An empty server name would give this file name.
        EXPECT_FALSE(folder.Exists(".ftpd"));
        // The name "../escape" would put its definition one level above the test folder, so that
        // is where to look for it.
        EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.ftpd"));
    }
}

// A reversed passive range is taken as typed, with a warning; every number written is the
// number typed.
TEST_F(Design, AReversedPassiveRangeIsWarnedAbout) {
    // The range has to be switched on here, otherwise the defaults 200 and 500 would be written in
    // place of the typed ports. 65535 is the highest port accepted, which tests the upper limit
    // from the inside.
    const CliResult result = Run({"--root-directory", root, "--use-data-port-range", "--port-from",
                                  "5000", "--port-to", "4000", "--listen-port", "65535"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("WARNING: The first PASV port 5000 is above the last one 4000: the "
                              "range holds no port."),
              std::string::npos)
        << result.err;
    const std::string written = folder.Read("SorrelFTPD32.ftpd");
    EXPECT_NE(written.find("LISTEN_PORT=65535\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("PORT_FROM=5000\r\nPORT_TO=4000\r\n"), std::string::npos) << written;
}

// The listening port inside the passive range: written, with the page's warning, and
// `check` says the same.
TEST_F(Design, AListeningPortInsideThePassiveRangeIsWarnedAbout) {
    const CliResult result = Run({"--root-directory", root, "--use-data-port-range", "--port-from",
                                  "2000", "--port-to", "2200", "--listen-port", "2121"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Leaves out the first letter because the two commands differ in it: design starts the
    // sentence with "T" and ends it with a full stop, while check continues its "warning:" with a
    // small "t" and no full stop.
    const std::string warning =
        "he listening port 2121 lies inside the PASV port range 2000 to 2200, which the server "
        "keeps for data connections";
    EXPECT_NE(result.err.find("WARNING: T" + warning + "."), std::string::npos) << result.err;
    const std::string written = folder.Read("SorrelFTPD32.ftpd");
    EXPECT_NE(written.find("PORT_FROM=2000\r\nPORT_TO=2200\r\n"), std::string::npos) << written;
    const CliResult check = folder.Run({"check", "SorrelFTPD32.ftpd"});
    EXPECT_NE(check.out.find("SorrelFTPD32.ftpd:4: warning: t" + warning + "\n"), std::string::npos)
        << check.out;
}

TEST_F(Design, AnExistingDefinitionKeepsItsOtherSectionsAndKeys) {
    // The section and one key are in lower case on purpose: they must be matched regardless of
    // case and keep their spelling, instead of a second [FTPD] section or LISTEN_PORT being added.
    folder.Write("SorrelFTPD32.ftpd",
                 "; mine\r\n[Other]\r\nkeep=1\r\n[ftpd]\r\nlisten_port=99\r\nEXTRA=yes\r\n");
    // Designed anew over it: asked for, as a second design of a name is refused.
    ASSERT_EQ(Run({"--root-directory", root, "--no-startup"}).status, 3);
    // Status 3 above is the refusal to design over an existing definition; --replace lifts it, yet
    // the old file is merged with the new settings and not discarded.
    ASSERT_EQ(Run({"--root-directory", root, "--no-startup", "--replace"}).status, 0);
    const std::string written = folder.Read("SorrelFTPD32.ftpd");
    EXPECT_TRUE(written.starts_with("; mine\r\n[Other]\r\nkeep=1\r\n[ftpd]\r\n")) << written;
    // listen_port changes from 99 to 21 in its own place, EXTRA stays behind it, and keys the
    // section did not have are appended after that, beginning with SERVER_NAME.
    EXPECT_NE(written.find("listen_port=21\r\nEXTRA=yes\r\nSERVER_NAME=SorrelFTPD32\r\n"),
              std::string::npos)
        << written;
}

TEST_F(Design, UsersFileMountLinesAndTheEditorsRootLine) {
    folder.Dir("pub");
    const std::string pub = (folder / "pub").string();
    // zoe comes first in the file but adam first by name, and the root line expected below belongs
    // to adam and ops. The "first user" is therefore not the one at the top of the file.
    folder.Write("team.user",
                 "zoe:2::web:1:0:0:0:0:0:0:0::default\r\n"
                 "adam:3::ops:1:0:0:0:0:0:0:0::default\r\n");
    // One mount spells out all six fields; the other gives just the physical and virtual path and
    // is filled up with default|default|754|r.
    const CliResult result = Run({"--root-directory", root, "--no-startup", "--mount",
                                  pub + "|/pub|zoe|web|750|n", "--mount", pub + "|/data"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The one *.user file of the folder is the server's; its users are written back. The
    // editor started from its own root line: 755, the first user and the first group.
    EXPECT_NE(folder.Read("SorrelFTPD32.ftpd").find("USRFILE=" + dir + "/team.user\r\n"),
              std::string::npos);
    // The order of the lines is part of the expectation: /data, then /, then /pub, which is
    // neither the order of the options nor sorted by virtual path.
    EXPECT_EQ(folder.Read("SorrelFTPD32.vfs"), pub + "|/data|default|default|754|r\r\n" + root +
                                                   "|/|adam|ops|755|r\r\n" + pub +
                                                   "|/pub|zoe|web|750|n\r\n");
    // Compares all of stderr, which also proves that the message about an empty users file is
    // absent now that team.user has users.
    EXPECT_EQ(result.err,
              "ftpdconf: your *.allow (IP allowing file) is empty , setup will not save it for "
              "you and the IP checking is disabled (" +
                  dir + "/default.allow)\n");

    // A --mount for "/" replaces the editor's root line; owners must be of the users file.
    ASSERT_EQ(
        Run({"--root-directory", root, "--no-startup", "--replace", "--mount",
             pub + "|/|default|ops|700|n"})
            .status,
        0);
    // This single line is the whole file: /pub and /data from the previous design are gone, so
    // --replace starts the mount list anew instead of adding to it.
    EXPECT_EQ(folder.Read("SorrelFTPD32.vfs"), pub + "|/|default|ops|700|n\r\n");
    // Runs without --replace although the definition exists by now. The result is still 1 and not
    // 3, so the unknown owner is reported ahead of the existing file.
    const CliResult stranger = Run({"--root-directory", root, "--mount", pub + "|/x|eve"});
    EXPECT_EQ(stranger.status, 1);
    EXPECT_NE(stranger.err.find("\u201Ceve\u201D is not a user of " + dir + "/team.user"),
              std::string::npos)
        << stranger.err;

    // Even an empty second *.user file makes the choice ambiguous; the command then stops with a
    // usage error instead of picking one.
    folder.Write("other.user", "");
    EXPECT_EQ(Run({"--root-directory", root}).status, 2);  // which of the two?
}

TEST_F(Design, StartupEntryAddedOnce) {
    folder.Write("ftpharbor.startup", "A\r\nB\r\nC\r\n");
    ASSERT_EQ(Run({"--root-directory", root}).status, 0);
    // The definition exists after the first design, so the second needs --replace to get as far as
    // the start-up list.
    ASSERT_EQ(Run({"--root-directory", root, "--replace"}).status, 0);
    // Two designs leave one ftpdstart line, placed last. The lines that were there before are
    // expected back as A, C, B.
    EXPECT_EQ(folder.Read("ftpharbor.startup"), "A\r\nC\r\nB\r\nftpdstart SorrelFTPD32.ftpd\r\n");
}

// Changing one setting of a running server keeps every other one: its address check, its
// time-out, its own users, allow and mount files, and what the start-up list says.
TEST_F(Design, FromAnExistingDefinitionOnlyTheGivenOptionsChange) {
    folder.MakeFolder("srv");
    folder.MakeFolder("srv/pub");
    const std::string srv = dir + "/srv";
    // Lists /pub ahead of the root line, an order the mount editor does not produce. Getting these
    // bytes back unchanged thus shows that the first run below did not rewrite the list through
    // the editor.
    const std::string vfs = srv + "/pub|/pub|zoe|web|750|n\r\n" + root + "|/|zoe|web|755|r\r\n";
    const std::string users =
        "zoe:2::web:1:0:0:0:0:0:0:0::default\r\n"
        "adam:3::ops:1:0:0:0:0:0:0:0::default\r\n";
    const std::string allow = "zoe@192.0.2.1\r\nadam@10.0.0.\r\n";
    folder.Write("srv/main.vfs", vfs);
    folder.Write("srv/team.user", users);
    folder.Write("srv/team.allow", allow);
    // Just the port and the address check vary, so each comparison below proves that the other
    // keys, the order and the [Other] section survived. Most values differ from the defaults, for
    // example TIMEOUT=1200 against 600, so falling back to a default would be noticed.
    const auto definition = [&](const std::string& port, const std::string& ipchk) {
        return "[FTPD]\r\nSERVER_NAME=main\r\nSERVER_IP=192.0.2.9\r\nLISTEN_PORT=" + port +
               "\r\nALLOW_ANON=0\r\nUSE_ANON_MAX=1\r\nANON_MAX=4\r\nUSE_USER_MAX=0\r\n"
               "USER_MAX=70\r\nUSE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=3\r\nIPCHK=" +
               ipchk +
               "\r\nIPCHK_DATA=1\r\nPASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=0\r\nVFSFILE=" + srv +
               "/main.vfs\r\nUSRFILE=" + srv + "/team.user\r\nIPFILE=" + srv +
               "/team.allow\r\nUSE_DATAPORT_RANGE=1\r\nPORT_FROM=4000\r\nPORT_TO=4100\r\n"
               "TIMEOUT=1200\r\n[Other]\r\nkeep=1\r\n";
    };
    folder.Write("srv/main.ftpd", definition("21", "2"));
    // The current folder holds users files of its own: none of them is taken.
    folder.Write("a.user", "");
    // Two candidates in the current folder would make a plain design stop with status 2. Success
    // below shows that with --from the users file comes from the definition's USRFILE.
    folder.Write("b.user", "");

    // Neither --root-directory nor --replace is given: the root is taken from the existing server,
    // and writing back to the source definition does not count as designing over another one.
    CliResult result = Run({"--from", "srv/main.ftpd", "--listen-port", "2121"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("srv/main.ftpd"), definition("2121", "2"));
    EXPECT_EQ(folder.Read("srv/main.vfs"), vfs);
    EXPECT_EQ(folder.Read("srv/team.user"), users);
    EXPECT_EQ(folder.Read("srv/team.allow"), allow);
    EXPECT_EQ(result.err, "");                         // the allow file is not "empty"
    EXPECT_FALSE(folder.Exists("ftpharbor.startup"));  // it was not listed, it stays so
    // The output goes back to the file named by --from, not to a main.ftpd in the current folder.
    EXPECT_FALSE(folder.Exists("main.ftpd"));

    // Listed servers stay listed; a mount point for / changes only the root line; the
    // address check can be switched off from a shell.
    folder.Write("ftpharbor.startup", "ftpdstart main.ftpd\r\n");
    result = Run({"--from", "srv/main.ftpd", "--ip-check-mode", "none", "--mount",
                  root + "|/|adam|ops|700|r"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The port is still 2121 from the previous run: these steps build on one another and cannot be
    // reordered.
    EXPECT_EQ(folder.Read("srv/main.ftpd"), definition("2121", "0"));
    // Through the editor: its list, written back with the root line first.
    EXPECT_EQ(folder.Read("srv/main.vfs"),
              root + "|/|adam|ops|700|r\r\n" + srv + "/pub|/pub|zoe|web|750|n\r\n");
    EXPECT_EQ(folder.Read("ftpharbor.startup"), "ftpdstart main.ftpd\r\n");

    // A copy under another name leaves the source as it was.
    result = Run({"--from", "srv/main.ftpd", "--server-name", "copy", "--definition-file",
                  "copy.ftpd", "--no-startup"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("srv/main.ftpd"), definition("2121", "0"));
    EXPECT_NE(folder.Read("copy.ftpd").find("SERVER_NAME=copy\r\n"), std::string::npos);
    // 1200 comes from the source definition; a copy started from the defaults would hold 600.
    EXPECT_NE(folder.Read("copy.ftpd").find("TIMEOUT=1200\r\n"), std::string::npos);
}

TEST_F(Design, FromRefusesWhatItCannotKeep) {
    folder.Write("bad.ftpd", "[FTPD]\r\nSERVER_NAME=x\r\nIPCHK=7\r\n");
    // Has a known key, but under another section: without an [FTPD] section the file does not
    // count as a definition.
    folder.Write("none.ftpd", "[Other]\r\nIPCHK=1\r\n");
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {
             Case{"bad.ftpd",
                  "Line 3 of \u201C{dir}/bad.ftpd\u201D: IPCHK=7 is not a value the wizard "
                  "writes"},
             Case{"none.ftpd", "\u201C{dir}/none.ftpd\u201D is not a server definition file"},
             Case{"missing.ftpd", "Cannot read \u201C{dir}/missing.ftpd\u201D"},
         }) {
        std::string message = c.message;
        // The 5 is the length of "{dir}". Each message in the list holds that mark once, so find()
        // always succeeds; a new case without it would make replace() throw std::out_of_range.
        message.replace(message.find("{dir}"), 5, dir);
        // The absolute path matches the one in the message, and a valid root directory is supplied
        // so that the refusal can be put down to the --from file alone.
        const CliResult result = Run({"--from", dir + "/" + c.file, "--root-directory", root});
        EXPECT_EQ(result.status, 1) << c.file;
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_FALSE(folder.Exists("SorrelFTPD32.ftpd")) << c.file;
        // x is the server name inside bad.ftpd, so a design that went ahead with that file could
        // have written x.ftpd instead of the default name.
        EXPECT_FALSE(folder.Exists("x.ftpd")) << c.file;
    }
    // The refused source must also stay as it was, with its IPCHK=7 neither corrected nor removed.
    EXPECT_EQ(folder.Read("bad.ftpd"), "[FTPD]\r\nSERVER_NAME=x\r\nIPCHK=7\r\n");
}

}  // namespace
}  // namespace ftpd::test
