// Commands a script can run twice: the second run changes no byte, no inode and no
// modification time, and says so; --check and --diff tell what a run would change; an
// existing user or definition is not replaced unless asked; each real change is logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "FileStamps.h"

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The header has to stay on the first line, ended by the first LF: SetUp cuts the text there to
// reuse the header for many.csv. The record's 14 values stand in the header's order, so the last
// one, "default", is the language.
constexpr const char* kCsv =
    "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,max_logins,"
    "ip_check_disabled,downloaded,uploaded,note,language\n"
    "carol,2,pw3,staff,1,0,0,0,0,0,0,0,,default\n";

// Each test starts from a folder that ftpdconf itself filled: a server "main" and a user bob, plus
// two CSV files that are only written here, not imported. The tests then run more commands in that
// folder and compare Stamps taken before and after, so a rewrite with the same bytes counts as a
// change too.
class RepeatSafety : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Dir("pub");
        pub_ = (folder_ / "pub").string();
        // The IP check mode is given here so that a later design with --replace, which leaves it
        // out, can show by IPCHK=0 that nothing of this definition was carried over.
        Expect(Run({"design", "--server-name", "main", "--root-directory", pub_,
                    "--ip-check-mode", "before-login"}),
               0);
        // This password must stay distinctive: the --diff test searches the output for "s3cret" to
        // show that bob's line, printed as context, hides it.
        Expect(Run({"user", "add", "bob", "--password-stdin", "--users-file", "default.user"},
                   "s3cret\n"),
               0);
        folder_.Write("rows.csv", kCsv);
        // Enough users, the file's first among them, that storing them all again in the
        // dialog's way would reorder the file.
        std::string many = std::string(kCsv).substr(0, std::string(kCsv).find('\n') + 1);
        // The header, cut off with its LF, is followed by user0 to user7. None of them is in
        // default.user, and the import goes to many.user, which does not exist before the first
        // run.
        for (int i = 0; i < 8; ++i)
            many += "user" + std::to_string(i) + ",2,pw,staff,1,0,0,0,0,0,0,0,,eng\n";
        folder_.Write("many.csv", many);
    }
    // The command runs inside the test's folder, so plain names such as default.user mean the
    // files there. A test that needs another working folder calls RunFtpdconf directly.
    CliResult Run(std::vector<std::string> args, std::string input = {},
                  std::map<std::string, std::string> env = {}) const {
        return RunFtpdconf({std::move(args), folder_.path(), std::move(input), std::move(env)});
    }
    // A wrong status fails the test without ending it, so the steps after it still run. Both
    // output streams are printed, since a refusal explains itself on standard error.
    static void Expect(const CliResult& result, int status) {
        EXPECT_EQ(result.status, status) << result.out << result.err;
    }

    CliFolder folder_;
    std::string pub_;
};

// The cases share one folder and build on each other, so their order matters. For example, "vfs
// delete /pub" removes the mount that "vfs add" made two cases earlier, and bob is renamed only
// after the cases that still need that name.
TEST_F(RepeatSafety, EveryChangingCommandRunTwiceChangesNothingTheSecondTimeAndSaysSo) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char* said;  // what the second run says
    };
    // Asking again for something already done counts as success, not as an error: deleting a user
    // who is gone, or renaming bob when only robert is left, must also exit with 0. The first
    // "user add dave --replace" adds a new user; the second replaces the record with an equal one.
    const std::vector<Case> cases = {
        {{"design", "--from", "main.ftpd", "--listen-port", "2121"},
         "",
         "main.ftpd\nnothing to change in "},
        {{"user", "update", "bob", "--note", "night shift", "--users-file", "default.user"},
         "",
         "nothing to change in default.user\n"},
        {{"user", "update", "bob", "--users-file", "default.user"},
         "",
         "nothing to change in default.user\n"},
        {{"user", "add", "dave", "--replace", "--no-password", "--users-file", "default.user"},
         "",
         "nothing to change in default.user\n"},
        {{"user", "import", "rows.csv", "--users-file", "default.user"},
         "",
         "nothing to change in default.user\n"},
        {{"user", "import", "many.csv", "--users-file", "many.user"},
         "",
         "nothing to change in many.user\n"},
        {{"allow", "add", "bob", "192.0.2.10", "--users-file", "default.user", "--allow-file",
          "default.allow"},
         "",
         "may connect from 192.0.2.10 already; nothing was written"},
        {{"vfs", "add", "--vfs-file", "main.vfs", "--no-users-file", pub_, "/pub"},
         "",
         "mount point /pub is in main.vfs already as given; nothing to change\n"},
        {{"vfs", "update", "/pub", "--permissions", "750", "--vfs-file", "main.vfs",
          "--no-users-file"},
         "",
         "nothing to change in main.vfs\n"},
        {{"vfs", "delete", "/pub", "--vfs-file", "main.vfs", "--no-users-file"},
         "",
         "no mount line has the virtual path /pub in main.vfs; nothing to change\n"},
        {{"allow", "delete", "bob", "192.0.2.10", "--users-file", "default.user",
          "--allow-file", "default.allow"},
         "",
         "bob has no address 192.0.2.10 in default.allow; nothing to change\n"},
        {{"user", "rename", "bob", "robert", "--users-file", "default.user"},
         "",
         "no user bob in default.user, and user robert is there already; nothing to change\n"},
        {{"user", "delete", "dave", "--users-file", "default.user"},
         "",
         "there is no user dave in default.user; nothing to change\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& word : c.args) line += word + " ";
        SCOPED_TRACE(line);
        const CliResult first = Run(c.args, c.input);
        Expect(first, 0);
        // Taken after the first run, which may write, so only the second run is measured. The
        // comparison covers the whole folder, so a stray new file fails it as well as a rewritten
        // one.
        const auto before = Stamps(folder_.path());
        const CliResult second = Run(c.args, c.input);
        Expect(second, 0);
        EXPECT_THAT(second.out, HasSubstr(c.said));
        EXPECT_EQ(Stamps(folder_.path()), before) << "the second run wrote";
    }
}

// Reading a line list and writing it back reverses the lines after the first: a design
// that leaves the data files alone must not reorder them, on any run.
TEST_F(RepeatSafety, DesignFromLeavesTheDataFilesItDoesNotChangeInTheirOrder) {
    // A reversal after the first line shows only when at least two lines follow it: 1, 2, 3 would
    // become 1, 3, 2. That is why several users, addresses and mounts are added.
    for (const char* name : {"carol", "dave", "erin"})
        Expect(Run({"user", "add", name, "--no-password", "--users-file", "default.user"}), 0);
    for (const char* address : {"192.0.2.1", "192.0.2.2", "192.0.2.3"})
        Expect(Run({"allow", "add", "carol", address, "--users-file", "default.user",
                    "--allow-file", "default.allow"}),
               0);
    Expect(Run({"vfs", "add", pub_, "/a", "--vfs-file", "main.vfs", "--no-users-file"}), 0);
    Expect(Run({"vfs", "add", pub_, "/b", "--vfs-file", "main.vfs", "--no-users-file"}), 0);
    const auto before = Stamps(folder_.path());

    Expect(Run({"design", "--from", "main.ftpd", "--listen-port", "2121"}), 0);
    // Not const, because operator[] is used on it below. That would insert an empty Stamp for a
    // missing file, which then differs from the one in `before`.
    auto after = Stamps(folder_.path());
    for (const char* file : {"default.user", "default.allow", "main.vfs"})
        EXPECT_EQ(after[file], before.at(file)) << file << " was rewritten";
    // Shows that the run did write its new port. Without this, a command that did nothing at all
    // would pass the loop above.
    EXPECT_NE(after["main.ftpd"].bytes, before.at("main.ftpd").bytes);

    const CliResult again = Run({"design", "--from", "main.ftpd", "--listen-port", "2121"});
    Expect(again, 0);
    EXPECT_EQ(Stamps(folder_.path()), after) << "the second run wrote";

    // A mount point given does change the virtual file system file, by the editor's rule.
    Expect(Run({"design", "--from", "main.ftpd", "--mount", pub_ + "|/c"}), 0);
    // The bars on both sides match the whole virtual path field, so a longer path such as /cd
    // would not do.
    EXPECT_NE(folder_.Read("main.vfs").find("|/c|"), std::string::npos);
    EXPECT_EQ(Stamps(folder_.path())["default.user"], before.at("default.user"));
}

// A file written by hand whose last line has no LF but ends in a CR: the readers keep that
// CR in the line, and so must the check that the list still holds just the file's lines,
// or the file is written back in the list's order. (Its last line gains its line end.)
TEST_F(RepeatSafety, DesignFromKeepsTheOrderOfAFileWhoseLastLineEndsInACr) {
    folder_.Write("default.allow", "192.0.2.1\r\n192.0.2.2\r\n192.0.2.3\r");
    Expect(Run({"design", "--from", "main.ftpd", "--listen-port", "2121"}), 0);
    // Each line is written with CR LF after it, so the kept CR gives "\r\r\n". The file does
    // change here, which is why its bytes are compared and not its stamp.
    EXPECT_EQ(folder_.Read("default.allow"), "192.0.2.1\r\n192.0.2.2\r\n192.0.2.3\r\r\n");
}

TEST_F(RepeatSafety, AnUpdateThatGivesNoNewValueLeavesTheLineInItsPlace) {
    // Update stores a line afresh after the first one: a line further down would move.
    for (const char* name : {"carol", "dave"})
        Expect(Run({"user", "add", name, "--no-password", "--users-file", "default.user"}), 0);
    Expect(Run({"vfs", "add", pub_, "/pub", "--vfs-file", "main.vfs", "--no-users-file"}), 0);
    Expect(Run({"vfs", "add", pub_, "/pub2", "--vfs-file", "main.vfs", "--no-users-file"}), 0);
    const auto before = Stamps(folder_.path());
    // Three ways of giving nothing new: no field at all, fields repeating what "user add" stored
    // (an empty note, level none), and the permissions 754 that "vfs add" stored without being
    // told.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"user", "update", "carol", "--users-file", "default.user"},
             {"user", "update", "carol", "--note", "", "--level", "none", "--users-file",
              "default.user"},
             {"vfs", "update", "/pub", "--permissions", "754", "--vfs-file", "main.vfs",
              "--no-users-file"}}) {
        const CliResult result = Run(args);
        Expect(result, 0);
        EXPECT_THAT(result.out, HasSubstr("nothing to change in "));
    }
    // One comparison after the three runs is enough, since a write by one of them would leave a
    // new stamp.
    EXPECT_EQ(Stamps(folder_.path()), before);
}

TEST_F(RepeatSafety, AnExistingUserOrDefinitionIsReplacedOnlyWhenAsked) {
    const auto before = Stamps(folder_.path());
    const CliResult add =
        Run({"user", "add", "bob", "--password-stdin", "--users-file", "default.user"}, "x\n");
    // Status 3 marks the refusal to replace something that exists, for users and definitions
    // alike; other refusals in these tests exit with 1.
    EXPECT_EQ(add.status, 3);
    EXPECT_THAT(add.err, HasSubstr("user bob exists already in default.user"));
    const CliResult design = Run({"design", "--server-name", "main", "--root-directory", pub_});
    EXPECT_EQ(design.status, 3);
    EXPECT_THAT(design.err, HasSubstr("exists already: --from"));
    EXPECT_EQ(Stamps(folder_.path()), before);

    Expect(Run({"design", "--server-name", "main", "--root-directory", pub_, "--replace"}), 0);
    EXPECT_THAT(folder_.Read("main.ftpd"), HasSubstr("IPCHK=0\r\n")) << "designed anew";
    Expect(Run({"user", "add", "bob", "--replace", "--level", "guest", "--password-stdin",
                "--users-file", "default.user"},
               "x\n"),
           0);
    // "--level guest" is stored as 3, where bob had 4 from being added without a level. The
    // password x shows that the new input was taken as well.
    EXPECT_THAT(folder_.Read("default.user"), HasSubstr("bob:3:x:"));
}

TEST_F(RepeatSafety, CheckAndDiffTellWhatWouldChangeWritingNothing) {
    const auto before = Stamps(folder_.path());
    const CliResult check = Run({"user", "add", "carol", "--password-stdin", "--users-file",
                                 "default.user", "--check", "--diff"},
                                "p@ss\n");
    Expect(check, 0);
    EXPECT_EQ(Stamps(folder_.path()), before);
    EXPECT_THAT(check.out, HasSubstr("user carol added to default.user\n"));
    EXPECT_THAT(check.out, HasSubstr("default.user would change\n"));
    EXPECT_THAT(check.out, HasSubstr("--- default.user\n+++ default.user\n@@ "));
    // The end of carol's new record: hidden password, empty group, account allowed (1), seven zero
    // fields from download_limit to uploaded, empty note, language "default". The file's lines end
    // in CR LF, but the diff prints them with LF alone.
    EXPECT_THAT(check.out, HasSubstr(":***::1:0:0:0:0:0:0:0::default\n"));
    EXPECT_THAT(check.out, HasSubstr("\n+carol:4:***:"));
    EXPECT_THAT(check.out, HasSubstr("\n bob:4:***:")) << "context, its password hidden too";
    EXPECT_THAT(check.out, Not(HasSubstr("p@ss")));
    EXPECT_THAT(check.out, Not(HasSubstr("s3cret")));
    EXPECT_THAT(check.out, Not(HasSubstr("\r")));

    const CliResult shown = Run({"user", "add", "carol", "--password-stdin", "--users-file",
                                 "default.user", "--check", "--diff", "--show-passwords"},
                                "p@ss\n");
    EXPECT_THAT(shown.out, HasSubstr("\n+carol:4:p@ss:"));
    // A refusal is the real run's, also in a check.
    const CliResult refused = Run(
        {"user", "add", "bob", "--no-password", "--users-file", "default.user", "--check"});
    EXPECT_EQ(refused.status, 3);
    // Covers the --show-passwords run and the refused one too: --check keeps each of them from
    // writing.
    EXPECT_EQ(Stamps(folder_.path()), before);
}

TEST_F(RepeatSafety, JsonSaysWhetherAndWhichFilesChanged) {
    const std::vector<std::string> update = {"user", "update", "bob", "--note", "n",
                                             "--users-file", "default.user", "--json"};
    const CliResult first = Run(update);
    Expect(first, 0);
    EXPECT_THAT(first.out, HasSubstr("\"changed\": true"));
    EXPECT_THAT(first.out, HasSubstr("\"file\": \"default.user\""));
    // The sentence a plain run prints would break a script that parses the output, so --json has
    // to replace it, not add to it.
    EXPECT_THAT(first.out, Not(HasSubstr("updated in default.user\n")))
        << "only JSON on standard output";
    const CliResult second = Run(update);
    Expect(second, 0);
    EXPECT_THAT(second.out, HasSubstr("\"changed\": false"));
    EXPECT_THAT(second.out, testing::StartsWith("{")) << "only JSON on standard output";
}

TEST_F(RepeatSafety, ACopiedServerFolderIsMadeItsOwnWithHere) {
    const fs::path copy = folder_.Dir("copy");
    for (const char* name : {"main.ftpd", "main.vfs", "default.user"})
        fs::copy_file(folder_ / name, copy / name);
    const std::string templateUsers = folder_.Read("default.user");

    // The definition holds full paths, so a copied main.ftpd still names the data files of the
    // folder it came from. Without --here the command only warns about this and succeeds.
    const CliResult warned = RunFtpdconf(
        {{"design", "--from", "main.ftpd", "--listen-port", "2121"}, copy, {}, {}});
    Expect(warned, 0);
    EXPECT_THAT(warned.err, HasSubstr("main.ftpd names " + (folder_ / "default.user").string() +
                                      ", outside its own folder; --here"));

    const CliResult here = RunFtpdconf(
        {{"design", "--from", "main.ftpd", "--here"}, copy, {}, {}});
    Expect(here, 0);
    EXPECT_THAT(here.err, Not(HasSubstr("outside its own folder")));
    const std::string definition = ReadBytes(copy / "main.ftpd");
    EXPECT_THAT(definition, HasSubstr("USRFILE=" + (copy / "default.user").string() + "\r\n"));
    EXPECT_THAT(definition, HasSubstr("VFSFILE=" + (copy / "main.vfs").string() + "\r\n"));

    // Run in the copy, so the plain name default.user means the copy's file. The original's bytes,
    // read before any command ran there, must be the same afterwards.
    Expect(RunFtpdconf({{"user", "add", "erin", "--no-password", "--users-file",
                         "default.user"},
                        copy, {}, {}}),
           0);
    EXPECT_EQ(folder_.Read("default.user"), templateUsers) << "the template is left alone";
}

// A syslog socket under a relocated system root, as journald's /dev/log.
class FakeLog {
public:
    // The dev folder must exist before bind, which creates the socket file in it. A datagram
    // socket keeps each message whole, so one recv gives one log entry. Copying one byte less than
    // the zeroed sun_path holds leaves the path terminated. The outcome of bind is kept for the
    // test to assert through bound().
    explicit FakeLog(const fs::path& root) {
        fs::create_directories(root / "dev");
        const std::string path = (root / "dev/log").string();
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~FakeLog() { ::close(fd_); }
    FakeLog(const FakeLog&) = delete;
    FakeLog& operator=(const FakeLog&) = delete;
    bool bound() const { return bound_; }
    // Takes the waiting messages out of the socket, so a second call returns only what arrived
    // since. MSG_DONTWAIT makes recv fail on an empty queue, which ends the loop instead of
    // blocking the test. Call it after the commands have finished.
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            entries.emplace_back(buffer, static_cast<std::size_t>(n));
        }
        return entries;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

TEST_F(RepeatSafety, EachRealChangeIsOneEntryInTheSystemLogWithoutThePassword) {
    const fs::path root = folder_.Dir("root");
    // The socket has to be bound before the first command runs, or there is nothing to receive its
    // entry.
    FakeLog log(root);
    ASSERT_TRUE(log.bound());
    // The first variable points ftpdconf at the folder holding the fake dev/log; the second is
    // what sudo sets, and appears in the entry as "sudo from alice".
    const std::map<std::string, std::string> env = {{"TASKKEEPER_ROOT", root.string()},
                                                    {"SUDO_USER", "alice"}};
    Expect(Run({"user", "add", "carol", "--password-stdin", "--users-file", "default.user"},
               "t0ps3cret\n", env),
           0);
    Expect(Run({"user", "update", "carol", "--users-file", "default.user"}, "", env), 0);
    Expect(Run({"user", "delete", "carol", "--users-file", "default.user", "--check"}, "", env),
           0);
    const std::vector<std::string> entries = log.Entries();
    // Of the three runs only the first changes a file: the update gives no new value and the
    // delete is only a check.
    ASSERT_EQ(entries.size(), 1u) << "unchanged and checked runs log nothing";
    // In syslog the number is facility times 8 plus severity: 86 = 10 * 8 + 6, which is authpriv
    // and info.
    EXPECT_THAT(entries[0], testing::StartsWith("<86>ftpdconf["));
    EXPECT_THAT(entries[0], HasSubstr("(sudo from alice): user add carol --password-stdin "
                                      "--users-file default.user; changed default.user"));
    // The entry repeats the command's arguments, and the password is not among them because it
    // came through standard input.
    EXPECT_THAT(entries[0], Not(HasSubstr("t0ps3cret")));
}

}  // namespace
}  // namespace ftpd::test
