// ftpdconf check: every fault of the list, one line each with file and line number.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;

// The finding of `check --json` with these members, as a JSON reader sees it; "" when the
// output holds none.
std::string Finding(const std::string& out, const QJsonObject& wanted) {
    // Text that holds no JSON object gives an empty array here, so the caller gets the same "" as
    // for a finding that is absent.
    const QJsonArray findings =
        QJsonDocument::fromJson(QByteArray::fromStdString(out)).object()["findings"].toArray();
    for (const auto& finding : findings) {
        const QJsonObject object = finding.toObject();
        bool all = true;
        // Only the wanted members are compared, so a finding may carry others. A member the
        // finding lacks reads as an undefined value, which differs from the wanted string or
        // number and rules the finding out. An empty `wanted` would match the first finding.
        for (auto it = wanted.begin(); it != wanted.end(); ++it) all = all && object[it.key()] == *it;
        if (all) return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
    }
    return {};
}

// A folder holding a server with one of each fault, and the checker's expected report.
class BrokenServer : public testing::Test {
protected:
    void SetUp() override {
        const fs::path fixture = fs::path(FTPD_FIXTURES) / "cli" / "broken";
        for (const char* name : {"broken.ftpd", "broken.vfs", "broken.user", "broken.allow"})
            fs::copy_file(fixture / name, folder.path() / name);
        // srv exists beside the copies, while no folder called missing is made: the missing-folder
        // finding of the JSON test rests on that.
        folder.Dir("srv");
        // Read from the fixture directory as bytes and compared whole, so a reworded message,
        // another order or a shifted line number needs a change in expected.txt too.
        expected = ReadBytes(fixture / "expected.txt");
    }
    CliFolder folder;
    std::string expected;
};

TEST_F(BrokenServer, ReportsEachFaultWithFileAndLine) {
    const CliResult result = folder.Run({"check", "broken.ftpd"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
}

TEST_F(BrokenServer, JsonCarriesTheSameFindings) {
    const CliResult result = folder.Run({"check", "--json", "broken.ftpd"});
    EXPECT_EQ(result.status, 1);
    // The blank after the colon is part of the searched text, so a switch to compact JSON would
    // fail here even with the same data.
    EXPECT_NE(result.out.find("\"clean\": false"), std::string::npos);
    // All five members must meet in one finding; separate text searches could pass on members
    // spread over several. The line is the number 2, so a report holding the string "2" would not
    // match.
    EXPECT_NE(Finding(result.out, {{"file", "broken.vfs"},
                                   {"line", 2},
                                   {"code", "missing-folder"},
                                   {"severity", "error"},
                                   {"message", "the physical folder missing does not exist"}}),
              "")
        << result.out;
    EXPECT_NE(result.out.find("\"code\": \"line-too-long\""), std::string::npos);
}

// A design as the wizard writes it, with its three files, is clean.
TEST(Check, CleanServer) {
    CliFolder folder;
    // s.vfs names this folder by a relative path; without it both mount lines would point at a
    // folder that does not exist.
    folder.Dir("root");
    folder.Write("s.ftpd",
                 "[FTPD]\r\nSERVER_NAME=s\r\nSERVER_IP=\r\nLISTEN_PORT=21\r\nALLOW_ANON=1\r\n"
                 "USE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\nUSER_MAX=32\r\n"
                 "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\nIPCHK=1\r\nIPCHK_DATA=0\r\n"
                 "PASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\nVFSFILE=s.vfs\r\nUSRFILE=s.user\r\n"
                 "IPFILE=s.allow\r\nUSE_DATAPORT_RANGE=1\r\nPORT_FROM=2000\r\nPORT_TO=2100\r\n"
                 "TIMEOUT=0\r\n");
    folder.Write("s.vfs", "root|/|alice|staff|754|r\r\nroot|/pub|default|default|755|n\r\n");
    folder.Write("s.user",
                 "alice:2:pw:staff:1:50:0:3:2:0:4294967295:400:night shift:eng\r\n"
                 "bob:4:pw:staff:0:0:0:0:0:1:0:0::\r\n");
    folder.Write("s.allow", "alice@192.52.62.\r\n140.141.41.\r\nbob@10.0.0.1\r\n");
    const CliResult result = folder.Run({"check", "s.ftpd"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, "s.ftpd: no findings\n");
}

// What the server accepts but is most likely not meant (a reversed passive range among
// them): warnings, which leave the check passing; what the dialog refuses in a name is a
// finding in the dialog's words.
TEST(Check, WarningsAndNamesTheDialogRefuses) {
    CliFolder folder;
    folder.Dir("root");
    const std::string definition =
        "[FTPD]\r\nSERVER_NAME=s\r\nSERVER_IP=\r\nLISTEN_PORT=21\r\nALLOW_ANON=1\r\n"
        "USE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\nUSER_MAX=32\r\n"
        "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\nIPCHK=0\r\nIPCHK_DATA=0\r\n"
        "PASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\nVFSFILE=s.vfs\r\nUSRFILE=s.user\r\n"
        "IPFILE=s.allow\r\nUSE_DATAPORT_RANGE=1\r\nPORT_FROM=2100\r\nPORT_TO=2000\r\n"
        "TIMEOUT=0\r\n";
    folder.Write("s.ftpd", definition);
    folder.Write("s.vfs", "root|/|default|default|754|r\r\n");
    folder.Write("s.user",
                 "alice:2:pw:staff:1:0:0:0:0:0:0:0::eng\r\n"
                 "bob:4::staff:1:0:0:0:0:0:0:0::\r\n");
    folder.Write("s.allow", "alice@192.52.62.\r\n");
    CliResult result = folder.Run({"check", "s.ftpd"});
    EXPECT_EQ(result.status, 0) << result.out;
    const std::string reversed =
        "s.ftpd:20: warning: the first PASV port 2100 is above the last one 2000: the range "
        "holds no port\n";
    // The findings come in the order definition, users, allow list. The last has no line number
    // because it concerns the whole file.
    EXPECT_EQ(result.out,
              reversed +
                  "s.user:2: warning: user bob has an empty password\n"
                  "s.allow: warning: IPCHK is 0 in s.ftpd, so the server checks no client address "
                  "and the entries of this file have no effect\n");
    result = folder.Run({"check", "--json", "s.ftpd"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\"clean\": true"), std::string::npos) << result.out;
    EXPECT_NE(Finding(result.out, {{"code", "empty-password"}, {"severity", "warning"}}), "")
        << result.out;

    // With IP checks on the entries count; a tab and a blank in names do not pass.
    std::string checking = definition;
    checking.replace(checking.find("IPCHK=0"), 7, "IPCHK=1");
    folder.Write("s.ftpd", checking);
    folder.Write("s.user",
                 "alice:2:pw:staff:1:0:0:0:0:0:0:0::eng\r\n"
                 "b\tob:4:pw:staff :1:0:0:0:0:0:0:0::\r\n");
    result = folder.Run({"check", "s.ftpd"});
    EXPECT_EQ(result.status, 1);
    // Neither fault is marked as a warning, so the status is now 1. The tab is shown as the
    // visible sign U+2409, and the warning about s.allow is gone because IPCHK is 1.
    EXPECT_EQ(
        result.out,
        reversed +
            "s.user:2: the user name \u201Cb\u2409ob\u201D holds a tab: a name cannot hold a tab "
            "or another control character\n"
            "s.user:2: the group \u201Cstaff \u201D begins or ends with a blank, which is "
            "easily missed and makes it another group. Please remove it\n");
}

TEST(Check, MissingFilesAndKeys) {
    struct Case {
        const char* name;
        std::string definition;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no file", "", "gone.ftpd: the file does not exist\n"},
        {"no section", "[OTHER]\r\nSERVER_NAME=x\r\n",
         "gone.ftpd: the file has no section [FTPD]\n"},
        {"data files missing",
         "[FTPD]\r\nSERVER_NAME=x\r\nSERVER_IP=\r\nLISTEN_PORT=21\r\nALLOW_ANON=1\r\n"
         "USE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\nUSER_MAX=32\r\n"
         "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\nIPCHK=0\r\nIPCHK_DATA=0\r\n"
         "PASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=0\r\nVFSFILE=\r\nUSRFILE=none.user\r\n"
         "IPFILE=sub\r\nUSE_DATAPORT_RANGE=1\r\nPORT_FROM=500\r\nPORT_TO=200\r\nTIMEOUT=600\r\n",
         "gone.ftpd:3: SERVER_IP is empty while AUTO_CHOOSE_IP is 0: the server has no address "
         "to listen on\n"
         "gone.ftpd:16: VFSFILE is empty: it must name a file\n"
         "gone.ftpd:20: warning: the first PASV port 500 is above the last one 200: the range "
         "holds no port\n"
         "none.user: the file does not exist\n"
         "sub: this is not a regular file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        // The last case names sub as its IPFILE, so a directory has to stand where a file is
        // expected.
        folder.Dir("sub");
        if (!c.definition.empty()) folder.Write("gone.ftpd", c.definition);
        const CliResult result = folder.Run({"check", "gone.ftpd"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, c.expected);
    }
}

TEST(Check, NoRootMountLineAndBinaryData) {
    CliFolder folder;
    folder.Dir("d");
    folder.Write("s.ftpd", "[FTPD]\r\nVFSFILE=s.vfs\r\n");
    folder.Write("s.vfs", std::string("d|/pub|default|default|754|r\r\nd|/x\0y|a|b|754|r\r\n", 42));
    const CliResult result = folder.Run({"check", "s.ftpd"});
    EXPECT_EQ(result.status, 1);
    // This finding has no line number, since it is about a line that is absent: the first mount
    // line has /pub, not /.
    EXPECT_NE(result.out.find("s.vfs: no mount line has the virtual path / (the server's root)\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("s.vfs:2: the line holds binary data (a NUL byte)\n"),
              std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace ftpd::test
