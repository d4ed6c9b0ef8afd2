// No ftpdconf command writes back a file holding a line the readers split (over 511
// bytes): each refuses with the file and the line, exits non-zero and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

constexpr const char* kAlice = "alice:2:pw:staff:1:0:0:0:0:0:0:0::eng\r\n";

class LongLine : public testing::Test {
protected:
    void SetUp() override {
        folder.MakeFolder("root");
        root = (folder / "root").string();
        folder.Write("s.user", kAlice);
        folder.Write("s.allow", "alice@10.0.0.1\r\n");
        folder.Write("s.vfs", root + "|/|default|default|754|r\r\n");
    }
    // Puts a 625-byte line second in `name`; returns the file's bytes.
    std::string Spoil(const std::string& name, const std::string& longLine) {
        const std::string bytes = folder.Read(name) + longLine + "\r\n";
        folder.Write(name, bytes);
        return bytes;
    }
    CliFolder folder;
    std::string root;
};

TEST_F(LongLine, EveryCommandThatRewritesTheFileRefuses) {
    const std::string longRecord =
        "bob:2:pw:staff:1:0:0:0:0:0:0:0:" + std::string(584, 'n') + ":eng";
    const std::string longMount = root + "|/" + std::string(610 - root.size(), 'v') + "|a|b|754|r";
    const std::string longAllow = "alice@" + std::string(619, '1');
    struct Case {
        const char* file;
        std::string line;
        std::vector<std::string> args;
        std::string input = {};
    };
    const std::vector<Case> cases = {
        {"s.vfs",
         longMount,
         {"vfs", "add", root, "/pub", "--vfs-file", "s.vfs", "--no-users-file"}},
        {"s.user", longRecord, {"user", "add", "carol", "--no-password", "--users-file", "s.user"}},
        {"s.user",
         longRecord,
         {"user", "import", "-", "--users-file", "s.user"},
         "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,"
         "max_logins,ip_check_disabled,downloaded,uploaded,note,language\r\n"
         "carol,2,pw,staff,1,0,0,0,0,0,0,0,,eng\r\n"},
        {"s.allow",
         longAllow,
         {"allow", "add", "alice", "10.0.0.2", "--users-file", "s.user", "--allow-file",
          "s.allow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        SetUp();
        const std::string before = Spoil(c.file, c.line);
        const CliResult result = RunFtpdconf({c.args, folder.path(), c.input, {}});
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find("Line 2 of \u201C" + std::string(c.file) + "\u201D is " +
                                  std::to_string(c.line.size()) + " bytes long"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(folder.Read(c.file), before);
    }
    // A command refused for another reason tells only that reason, not the warning that
    // it read a long line in pieces.
    SetUp();
    const std::string before = Spoil("s.vfs", longMount);
    const CliResult missing = folder.Run(
        {"vfs", "update", "/nothing", "--no-inherit", "--vfs-file", "s.vfs", "--no-users-file"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ftpdconf: ERROR: no mount line has the virtual path /nothing in s.vfs\n");
    EXPECT_EQ(folder.Read("s.vfs"), before);
}

TEST_F(LongLine, DesignWarnsOnReadingAndWritesNothing) {
    const std::string longRecord =
        "bob:2:pw:staff:1:0:0:0:0:0:0:0:" + std::string(560, 'n') + ":eng";
    const std::string before = Spoil("s.user", longRecord);
    const CliResult result = folder.Run({"design", "--server-name", "s", "--root-directory", root,
                                         "--users-file", "s.user", "--startup"});
    EXPECT_NE(result.status, 0);
    // Told once, as the error that stops Finish: the warning of page 3's reading goes with
    // the refused command.
    const std::string told = "\u201D is " + std::to_string(longRecord.size()) + " bytes long";
    const auto error = result.err.find("ERROR: Line 2 of \u201C");
    ASSERT_NE(error, std::string::npos) << result.err;
    EXPECT_NE(result.err.find(told, error), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("The file is not changed", error), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("WARNING"), std::string::npos) << result.err;
    EXPECT_EQ(folder.Read("s.user"), before);
    EXPECT_FALSE(folder.Exists("s.ftpd"));
    EXPECT_FALSE(folder.Exists("ftpharbor.startup"));
}

}  // namespace
}  // namespace ftpd::test
