// What ftpdconf reports about a file agrees with what the readers take from it: the check,
// the user and vfs commands read a repeated name or path the same way, a short mount line
// has empty fields, and a design the wizard would write passes the check.
#include <gtest/gtest.h>

#include <string>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

constexpr const char* kDefinitionHead =
    "[FTPD]\r\nSERVER_NAME=s\r\nSERVER_IP=\r\nLISTEN_PORT=21\r\nALLOW_ANON=1\r\n"
    "USE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\nUSER_MAX=32\r\n"
    "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\n";
constexpr const char* kDefinitionTail =
    "IPCHK_DATA=0\r\nPASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\nVFSFILE=s.vfs\r\n"
    "USRFILE=s.user\r\nIPFILE=s.allow\r\nUSE_DATAPORT_RANGE=0\r\nPORT_FROM=200\r\n"
    "PORT_TO=500\r\nTIMEOUT=0\r\n";

std::string Definition(int ipCheck) {
    return std::string(kDefinitionHead) + "IPCHK=" + std::to_string(ipCheck) + "\r\n" +
           kDefinitionTail;
}

std::string Record(const std::string& name, const std::string& group, const std::string& note) {
    return name + ":2::" + group + ":1:0:0:0:0:0:0:0:" + note + ":eng";
}

// The line the readers take among lines sharing a name: the first line of the file when it
// is one of them, otherwise the last (later lines go in directly after the first).
TEST(ReadersAgree, CheckUserShowAndVfsAccessTakeTheSameRepeatedLine) {
    struct Case {
        const char* name;
        std::vector<std::string> users;  // the lines of the users file; bob is repeated
        std::string takenNote;
        int takenLine;
    };
    const Case cases[] = {
        {"repeat after the first line",
         {Record("alice", "a", "x"), Record("bob", "b", "two"), Record("bob", "c", "three")},
         "three",
         3},
        {"three repeats",
         {Record("alice", "a", "x"), Record("bob", "b", "two"), Record("bob", "c", "three"),
          Record("bob", "d", "four")},
         "four",
         4},
        {"the first line is one of them",
         {Record("bob", "b", "one"), Record("alice", "a", "x"), Record("bob", "c", "three")},
         "one",
         1},
        {"an empty first line",
         {"", Record("bob", "b", "two"), Record("alice", "a", "x"), Record("bob", "c", "four")},
         "two",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        folder.MakeFolder("root");
        folder.MakeFolder("one");
        folder.MakeFolder("two");
        folder.Write("s.ftpd", Definition(0));
        std::string users;
        for (const std::string& line : c.users) users += line + "\r\n";
        folder.Write("s.user", users);
        folder.Write("s.allow", "");
        // The vfs file repeats /pub on the same lines as bob, with owners that tell the
        // lines apart; its line 1 is the root unless bob's first line is line 1.
        std::string vfs;
        for (std::size_t i = 0; i < c.users.size(); ++i) {
            const std::string& line = c.users[i];
            if (line.rfind("bob:", 0) == 0) {
                vfs += "one|/pub|owner" + std::to_string(i + 1) + "|default|700|r\r\n";
            } else {
                vfs += line.empty() ? "\r\n" : "root|/|default|default|754|r\r\n";
            }
        }
        if (c.takenLine == 1) vfs += "root|/|default|default|754|r\r\n";
        folder.Write("s.vfs", vfs);

        const CliResult check = folder.Run({"check", "s.ftpd"});
        const std::string taken = std::to_string(c.takenLine);
        for (std::size_t i = 0; i < c.users.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            if (c.users[i].rfind("bob:", 0) != 0 || number == taken) continue;
            EXPECT_NE(check.out.find("s.user:" + number + ": user bob is also on line " + taken +
                                     "; readers take the record on line " + taken + "\n"),
                      std::string::npos)
                << check.out;
            EXPECT_NE(
                check.out.find("s.vfs:" + number + ": the virtual path /pub is also on line " +
                               taken + "; readers take the mount line on line " + taken),
                std::string::npos)
                << check.out;
        }
        EXPECT_EQ(check.out.find("s.user:" + taken + ": user bob"), std::string::npos);

        const CliResult show = folder.Run(
            {"user", "show", "bob", "--users-file", "s.user", "--allow-file", "s.allow"});
        EXPECT_NE(show.out.find("note: " + c.takenNote + "\n"), std::string::npos) << show.out;

        const CliResult access = folder.Run(
            {"vfs", "access", "bob", "/pub", "--vfs-file", "s.vfs", "--users-file", "s.user"});
        EXPECT_NE(access.out.find("|/pub|owner" + taken + "|"), std::string::npos) << access.out;
    }
}

// A field a short mount line lacks is empty: listed as nothing, and an access question
// finds no permission digits rather than another field's text.
TEST(ReadersAgree, AShortMountLineHasEmptyFields) {
    CliFolder folder;
    folder.MakeFolder("root");
    const std::string root = (folder / "root").string();
    folder.Write("s.user", Record("bob", "staff", "") + "\r\n");
    folder.Write("s.vfs", root + "|/|default|default|754|r\r\n" + root + "|/short\r\n" + root +
                              "|/four|bob|staff\r\n");
    const auto vfs = [&](std::initializer_list<std::string> args) {
        std::vector<std::string> all = {"vfs"};
        all.insert(all.end(), args);
        all.insert(all.end(), {"--vfs-file", "s.vfs", "--users-file", "s.user"});
        return RunFtpdconf({all, folder.path(), {}, {}});
    };
    const CliResult list = vfs({"list"});
    EXPECT_NE(list.out.find("/short\t" + root + "\t\t\t\tn\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("/four\t" + root + "\tbob\tstaff\t\tn\n"), std::string::npos)
        << list.out;
    const CliResult json = vfs({"list", "--json"});
    EXPECT_NE(json.out.find("\"ownerUser\": \"\""), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("\"permissions\": \"/short\""), std::string::npos) << json.out;

    const CliResult access = vfs({"access", "bob", "/four"});
    EXPECT_EQ(access.out.find("staff\" counts"), std::string::npos) << access.out;
    EXPECT_EQ(access.out.find("of staff"), std::string::npos) << access.out;
    EXPECT_NE(access.out.find("read no, write no, delete no"), std::string::npos) << access.out;
}

// A missing allow file allows no address: nothing to report while IP checking is off, and
// what it means while it is on.
TEST(ReadersAgree, AMissingAllowFileMattersOnlyWithIpChecking) {
    CliFolder folder;
    folder.MakeFolder("root");
    folder.Write("s.vfs", "root|/|default|default|754|r\r\n");
    folder.Write("s.user", Record("bob", "staff", "") + "\r\n");
    folder.Write("s.ftpd", Definition(0));
    const CliResult off = folder.Run({"check", "s.ftpd"});
    EXPECT_EQ(off.status, 0) << off.out;
    EXPECT_EQ(off.out.find("s.allow"), std::string::npos) << off.out;

    for (int mode : {1, 2}) {
        folder.Write("s.ftpd", Definition(mode));
        const CliResult on = folder.Run({"check", "s.ftpd"});
        EXPECT_EQ(on.status, 1);
        EXPECT_NE(on.out.find("s.allow: the file does not exist, so no client address is "
                              "allowed: with IPCHK " +
                              std::to_string(mode) +
                              " only users whose IP checking is disabled can log in"),
                  std::string::npos)
            << on.out;
    }
}

// `design` with one user and no addresses, then `check`: Finish writes no empty allow file,
// and the check agrees that none is needed.
TEST(ReadersAgree, AFreshDesignPassesTheCheck) {
    CliFolder folder;
    folder.MakeFolder("root");
    folder.Write("s.user", Record("bob", "staff", "") + "\r\n");
    const CliResult design =
        folder.Run({"design", "--server-name", "s", "--root-directory", (folder / "root").string(),
                    "--users-file", "s.user", "--no-startup"});
    ASSERT_EQ(design.status, 0) << design.err;
    EXPECT_FALSE(folder.Exists("s.allow"));
    const CliResult check = folder.Run({"check", "s.ftpd"});
    EXPECT_EQ(check.status, 0) << check.out;
}

}  // namespace
}  // namespace ftpd::test
