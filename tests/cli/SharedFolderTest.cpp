// ftpdconf run by root in a folder other users can change: no command writes through a
// link they planted, data files are written with a warning, the users file only on request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// This text has no line for alice, so a command that reads its users file through a planted link
// finds no such user there.
constexpr const char* kVictim = "root:x:0:0:root:/root:/bin/bash\n";
// The fields follow the column order of rows.csv below: level 2, password pw, group staff,
// account_allowed 1, seven zeros, an empty note and the language default.
constexpr const char* kRecord = "alice:2:pw:staff:1:0:0:0:0:0:0:0::default\r\n";
// The number serves as user and group id alike. Refusal expects the owner by name, so the system's
// user database has to call 65534 nobody.
constexpr uid_t kNobody = 65534;

class SharedFolder : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once and the test body is not run, so no test meets an
    // empty shared_.
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "owners of links and folders can be set by root only";
        shared_ = folder_.Dir("x");
        // chmod sets the mode whatever the umask is. The sticky bit stays off: Linux can itself
        // refuse to follow other users' links in sticky folders open to all, and here the refusal
        // has to come from ftpdconf.
        ASSERT_EQ(::chmod(shared_.c_str(), 0777), 0);
        folder_.Write("victim", kVictim);
        folder_.Dir("pub");
    }
    // A link in the shared folder, as user nobody would plant it.
    void Plant(const std::string& name) {
        fs::create_symlink(folder_ / "victim", shared_ / name);
        // lchown changes the link itself; chown would follow it and give the victim file to
        // nobody.
        ASSERT_EQ(::lchown((shared_ / name).c_str(), kNobody, kNobody), 0);
    }
    CliResult RunInShared(std::vector<std::string> args, std::string input = {},
                          std::map<std::string, std::string> env = {}) {
        return RunFtpdconf({std::move(args), shared_, std::move(input), std::move(env)});
    }
    // The whole of stderr is compared with this text, so a second message or a missing line end
    // fails the test too.
    std::string Refusal(const std::string& name) const {
        return "ftpdconf: ERROR: Cannot write \u201C" + (shared_ / name).string() +
               "\u201D: it is a link owned by nobody in a folder others can change\n";
    }

    CliFolder folder_;
    fs::path shared_;
};

TEST_F(SharedFolder, EveryChangingCommandRefusesAPlantedLinkAndLeavesItsTargetAlone) {
    const std::string pub = (folder_ / "pub").string();
    struct Case {
        const char* file;
        std::vector<std::string> args;
        std::string input;
    };
    // file names what the command would write. Where that is not site.user, site.user is only the
    // input the command needs to get as far as writing.
    const std::vector<Case> cases = {
        {"default.user",
         {"user", "add", "bob", "--password-stdin", "--users-file", "default.user"},
         "pw\n"},
        {"default.allow",
         {"allow", "add", "alice", "192.0.2.10", "--users-file", "site.user", "--allow-file",
          "default.allow"},
         ""},
        {"main.ftpd",
         {"design", "--server-name", "main", "--root-directory", pub, "--replace"},
         ""},
        {"main.vfs", {"vfs", "add", pub, "/pub", "--vfs-file", "main.vfs", "--no-users-file"}, ""},
        {"export.csv", {"user", "export", "--users-file", "site.user", "-o", "export.csv"}, ""},
        {"site.user", {"user", "delete", "alice", "--users-file", "site.user"}, ""},
        {"site.user", {"user", "import", "rows.csv", "--users-file", "site.user"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // fs::remove takes away a link and not its target, so the victim outlives the clean-up.
        // The folder must be empty of the name because create_symlink throws when it exists.
        for (const auto& entry : fs::directory_iterator(shared_)) fs::remove(entry.path());
        // For the site.user cases the name stays free for the link. The delete case then reads the
        // victim, which has no alice, and must still report the link instead of a missing user.
        if (std::string(c.file) != "site.user") WriteBytes(shared_ / "site.user", kRecord);
        WriteBytes(shared_ / "rows.csv",
                   "name,level,password,group,account_allowed,download_limit,upload_limit,"
                   "ratio,max_logins,ip_check_disabled,downloaded,uploaded,note,language\n"
                   "bob,2,pw,staff,1,0,0,0,0,0,0,0,,default\n");
        // The link comes after the input files: planted first, it could carry a WriteBytes through
        // to the victim.
        Plant(c.file);
        const CliResult result = RunInShared(c.args, c.input, {});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, Refusal(c.file));
        EXPECT_EQ(CliFolder::ReadFile(folder_ / "victim"), kVictim);
        // Putting a new regular file in the link's place would spare the victim as well, but it
        // counts as a failure here.
        EXPECT_TRUE(fs::is_symlink(shared_ / c.file));
    }
}

TEST_F(SharedFolder, TheRefusalIsWordedInChineseToo) {
    Plant("default.user");
    const CliResult result =
        RunInShared({"user", "add", "bob", "--password-stdin", "--users-file", "default.user"},
                    "pw\n", {{"LANG", "zh_TW.UTF-8"}});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr((shared_ / "default.user").string()));
    EXPECT_THAT(result.err, HasSubstr("nobody"));
    EXPECT_THAT(result.err, HasSubstr("其他使用者可以變更的資料夾"));
    EXPECT_EQ(CliFolder::ReadFile(folder_ / "victim"), kVictim);
}

// The steps build on each other: the allow command at the end needs the bob that the second add
// wrote.
TEST_F(SharedFolder, PasswordsGoThereOnlyWhenAskedAndDataFilesWithOneWarning) {
    const std::string users = (shared_ / "default.user").string();
    const std::vector<std::string> add = {"user", "add", "bob", "--password-stdin",
                                          "--users-file", "default.user"};
    // No link is planted here; the folder's mode alone is the reason for the refusal.
    CliResult refused = RunInShared(add, "pw\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "ftpdconf: ERROR: Cannot write \u201C" + users +
                               "\u201D: it holds passwords, and its folder can be changed by "
                               "other users\n"
                               "ftpdconf: --allow-unsafe-folder writes it there all the same.\n");
    EXPECT_FALSE(fs::exists(users));

    std::vector<std::string> allowed = add;
    allowed.push_back("--allow-unsafe-folder");
    const CliResult written = RunInShared(allowed, "pw\n");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "ftpdconf: WARNING: \u201C" + users +
                               "\u201D is in a folder others can change: another user could "
                               "replace it.\n");
    EXPECT_THAT(CliFolder::ReadFile(users), HasSubstr("bob:"));

    // The allow file holds no secret: written, said once although read and written back.
    const CliResult allow = RunInShared({"allow", "add", "bob", "192.0.2.10", "--users-file",
                                         "default.user", "--allow-file", "default.allow"});
    EXPECT_EQ(allow.status, 0) << allow.err;
    // The exact match also shows that default.user, which is only read by this command, draws no
    // warning though it lies in the same folder.
    EXPECT_EQ(allow.err, "ftpdconf: WARNING: \u201C" + (shared_ / "default.allow").string() +
                             "\u201D is in a folder others can change: another user could "
                             "replace it.\n");
    EXPECT_EQ(CliFolder::ReadFile(shared_ / "default.allow"), "bob@192.0.2.10\r\n");
}

TEST_F(SharedFolder, ReadingFollowsLinksFreely) {
    // The link dangles until the Write below creates its target. It has the same owner as a
    // planted one, so only the reading makes the difference.
    fs::create_symlink(folder_ / "site.user", shared_ / "site.user");
    ASSERT_EQ(::lchown((shared_ / "site.user").c_str(), kNobody, kNobody), 0);
    folder_.Write("site.user", kRecord);
    const CliResult list = RunInShared({"user", "list", "--users-file", "site.user"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("alice"));
    EXPECT_THAT(list.err, Not(HasSubstr("link")));
}

}  // namespace
}  // namespace ftpd::test
