// `ftpdconf apply` and `export-state`: a server brought to a state file's description by
// the rules of the other commands, in one step that writes nothing when any part fails,
// and nothing the second time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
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

constexpr const char* kState = R"(folder: srv
settings:
  server_name: main
  listen_port: 2121
  root_directory: pub
  ip_check_mode: before-login
  users_file: main.user
  allow_file: main.allow
  vfs_file: main.vfs
users:
  entries:
    - name: alice
      password: pw1
      level: normal
      note: "first"
      addresses:
        entries: [192.0.2.5]
    - name: bob
      password: pw2
groups:
  - name: staff
    members: [alice, bob]
mounts:
  entries:
    - physical: pub
      virtual: /
      owner: alice
      group: staff
      permissions: "750"
)";

// Gives each test its own folder with an empty server folder srv in it, and runs the real command
// line against it.
class Apply : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders must exist beforehand, since apply refuses a root directory or a mount whose
        // folder is missing.
        folder_.Dir("srv/pub");
        folder_.Dir("srv/pub/incoming");
        srv_ = folder_ / "srv";
    }
    // The test folder is passed along with the arguments, so tests can use relative names such as
    // srv/main.user.
    CliResult Run(std::vector<std::string> args, std::string input = {}) const {
        return RunFtpdconf({std::move(args), folder_.path(), std::move(input), {}});
    }
    // Overwrites state.yaml on each call. The options go in front of the command, so {"--json"}
    // runs as "--json apply state.yaml".
    CliResult ApplyState(const std::string& text, std::vector<std::string> options = {}) const {
        folder_.Write("state.yaml", text);
        options.insert(options.end(), {"apply", "state.yaml"});
        return Run(options);
    }
    // A wrong status does not stop the test, and both output streams are printed with it to show
    // the command's own reason.
    static void Expect(const CliResult& result, int status) {
        EXPECT_EQ(result.status, status) << result.out << result.err;
    }
    // Returns the bytes as stored, so the CR LF line ends are part of what tests compare.
    std::string File(const char* name) const { return ReadBytes(srv_ / name); }

    CliFolder folder_;
    fs::path srv_;
};

TEST_F(Apply, BuildsTheServerThenASecondRunChangesNothing) {
    Expect(ApplyState(kState), 0);
    // The state says "pub" relative to its folder, while the written files hold the full path.
    const std::string pub = (srv_ / "pub").string();
    EXPECT_THAT(File("main.ftpd"), HasSubstr("PORT=2121\r\n"));
    EXPECT_THAT(File("main.ftpd"), HasSubstr("USRFILE=" + (srv_ / "main.user").string()));
    EXPECT_THAT(File("main.user"), HasSubstr("alice:2:pw1:staff:"));
    EXPECT_THAT(File("main.user"), HasSubstr("bob:4:pw2:staff:"));
    EXPECT_THAT(File("main.allow"), HasSubstr("alice@192.0.2.5"));
    EXPECT_THAT(File("main.vfs"), HasSubstr(pub + "|/|alice|staff|750|r"));
    // The users file holds the passwords as plain text, so other accounts of the system must not
    // be able to read it.
    EXPECT_EQ(fs::status(srv_ / "main.user").permissions() & fs::perms::others_read,
              fs::perms::none);

    const auto before = Stamps(srv_);
    const CliResult second = ApplyState(kState, {"--json"});
    Expect(second, 0);
    EXPECT_THAT(second.out, HasSubstr("\"changed\": false"));
    EXPECT_EQ(Stamps(srv_), before);
    // The same state a third time, now for the report in words instead of JSON.
    const CliResult words = ApplyState(kState);
    EXPECT_THAT(words.out, HasSubstr("state.yaml: the server is in this state already\n"));
    EXPECT_EQ(Stamps(srv_), before);
}

TEST_F(Apply, ASettingChangedLeavesTheDataFilesAsTheyAre) {
    Expect(ApplyState(kState), 0);
    // These users are not in the state file. They make the users file differ from what apply alone
    // would write, so a needless rewrite from the state would lose them.
    for (const char* name : {"carol", "dave", "erin"})
        Expect(Run({"user", "add", name, "--no-password", "--users-file", "srv/main.user"}), 0);
    // Taken after the three users are added; otherwise their own change to main.user would count
    // against apply.
    const auto before = Stamps(srv_);
    std::string changed = kState;
    changed.replace(changed.find("2121"), 4, "2122");
    Expect(ApplyState(changed), 0);
    const auto after = Stamps(srv_);
    EXPECT_NE(after.at("main.ftpd"), before.at("main.ftpd"));
    for (const char* name : {"main.user", "main.allow", "main.vfs"})
        EXPECT_EQ(after.at(name), before.at(name)) << name;
}

TEST_F(Apply, ExportStateThenApplyIsNoChangeAndHidesPasswords) {
    Expect(ApplyState(kState), 0);
    const CliResult exported = Run({"export-state", "srv/main.ftpd"});
    Expect(exported, 0);
    EXPECT_THAT(exported.out, HasSubstr("password_unchanged: true"));
    EXPECT_THAT(exported.out, Not(HasSubstr("pw1")));
    const auto before = Stamps(srv_);
    // The exported text goes back in as the state. Its password_unchanged entries must keep the
    // stored passwords, or this run would report a change.
    const CliResult again = ApplyState(exported.out, {"--json"});
    Expect(again, 0);
    EXPECT_THAT(again.out, HasSubstr("\"changed\": false"));
    EXPECT_EQ(Stamps(srv_), before);

    const CliResult secret = Run({"export-state", "--with-passwords", "srv/main.ftpd"});
    EXPECT_THAT(secret.out, HasSubstr("password: pw1"));
}

TEST_F(Apply, ExclusiveListsRemoveWhatTheyDoNotNameOthersLeaveItAlone) {
    Expect(ApplyState(kState), 0);
    // Adds a mount and, below, an address that no state in this test names. With bob, each of the
    // three lists then has one entry to keep or to remove.
    Expect(Run({"vfs", "add", "--vfs-file", "srv/main.vfs", "--users-file", "srv/main.user",
                (srv_ / "pub/incoming").string(), "/in"}),
           0);
    Expect(Run({"allow", "add", "alice", "192.0.2.6", "--users-file", "srv/main.user",
                "--allow-file", "srv/main.allow"}),
           0);
    // Names the existing definition instead of giving settings, and leaves out bob, /in and
    // 192.0.2.6. Without "exclusive", a missing entry is no request to remove it.
    const std::string few = R"(folder: srv
definition: main.ftpd
users:
  entries:
    - name: alice
      password_unchanged: true
      addresses: {entries: [192.0.2.5]}
mounts:
  entries:
    - {physical: pub, virtual: /}
)";
    Expect(ApplyState(few), 0);
    EXPECT_THAT(File("main.user"), HasSubstr("bob:"));
    EXPECT_THAT(File("main.allow"), HasSubstr("alice@192.0.2.6"));
    EXPECT_THAT(File("main.vfs"), HasSubstr("|/in|"));

    // The same entries with "exclusive" set on the users, on alice's addresses and on the mounts,
    // as each list has its own switch.
    const std::string exclusive = R"(folder: srv
definition: main.ftpd
users:
  exclusive: true
  entries:
    - name: alice
      password_unchanged: true
      addresses: {exclusive: true, entries: [192.0.2.5]}
mounts:
  exclusive: true
  entries:
    - {physical: pub, virtual: /}
)";
    const CliResult removed = ApplyState(exclusive);
    Expect(removed, 0);
    EXPECT_THAT(File("main.user"), Not(HasSubstr("bob:")));
    EXPECT_THAT(File("main.allow"), Not(HasSubstr("192.0.2.6")));
    // The named address has to survive, which shows that the list was trimmed and not emptied.
    EXPECT_THAT(File("main.allow"), HasSubstr("alice@192.0.2.5"));
    EXPECT_THAT(File("main.vfs"), Not(HasSubstr("|/in|")));
}

TEST_F(Apply, CheckWritesNothingAndDiffShowsEachChangeWithPasswordsHidden) {
    Expect(ApplyState(kState), 0);
    const auto before = Stamps(srv_);
    std::string changed = kState;
    changed.replace(changed.find("pw2"), 3, "pw9");
    changed.replace(changed.find("2121"), 4, "2122");
    const CliResult check = ApplyState(changed, {"--check", "--diff", "--json"});
    Expect(check, 0);
    EXPECT_EQ(Stamps(srv_), before);
    EXPECT_THAT(check.out, HasSubstr("\"changed\": true"));
    // The diff sits inside a JSON string, so its line break appears as a backslash and an n, hence
    // the doubled backslash here.
    EXPECT_THAT(check.out, HasSubstr("-LISTEN_PORT=2121\\n+LISTEN_PORT=2122"));
    EXPECT_THAT(check.out, HasSubstr("+bob:4:***:staff:"));
    // Searches the whole output, not only the diff, for the new password.
    EXPECT_THAT(check.out, Not(HasSubstr("pw9")));
    // Applying the same state for real shows that the check had described a change still to be
    // made.
    Expect(ApplyState(changed), 0);
    EXPECT_THAT(File("main.user"), HasSubstr("bob:4:pw9:"));
}

// Lines as the diff shows them: without the CR of the files' CR LF ends.
std::string WithoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST_F(Apply, DiffHasAHunkForEachChangeWithThreeLinesAroundAndPatchAppliesIt) {
    std::string mounts =
        "folder: srv\nsettings: {server_name: main, root_directory: pub}\n"
        "mounts:\n  entries:\n";
    // Twenty mounts, all with 754, give the file enough lines for two changes with unchanged lines
    // between them.
    for (int i = 1; i <= 20; ++i) {
        folder_.Dir("srv/pub/d" + std::to_string(i));
        mounts += "    - {physical: pub/d" + std::to_string(i) + ", virtual: /d" +
                  std::to_string(i) + ", permissions: \"754\"}\n";
    }
    Expect(ApplyState(mounts), 0);
    const std::string before = File("main.vfs");
    std::string changed = mounts;
    // The search text runs on into "permissions" because "/d3" also occurs in the physical path,
    // where ", virtual" follows it. The leading slash keeps it from matching d13.
    for (const auto& [from, to] :
         {std::pair{"/d3, permissions: \"754", "/d3, permissions: \"750"},
          std::pair{"/d15, permissions: \"754", "/d15, permissions: \"700"}})
        changed.replace(changed.find(from), std::string_view(from).size(), to);
    const CliResult check = ApplyState(changed, {"--check", "--diff"});
    Expect(check, 0);
    const std::size_t from = check.out.find("--- " + (srv_ / "main.vfs").string());
    ASSERT_NE(from, std::string::npos) << check.out;
    // The diff's lines, up to the report's words.
    std::string diff;
    for (std::size_t at = from; at < check.out.size();) {
        const std::size_t end = check.out.find('\n', at) + 1;
        const std::string line = check.out.substr(at, end - at);
        // Diff lines begin with a space, "-", "+" or "@", which covers the "---" and "+++" headers
        // too; the first line that begins otherwise belongs to the report.
        if (std::string(" -+@").find(line[0]) == std::string::npos) break;
        diff += line;
        at = end;
    }
    // Two changes twelve lines apart (the editor keeps the list sorted its way): two hunks,
    // each with three lines before and after.
    EXPECT_THAT(diff, HasSubstr("@@ -6,7 +6,7 @@\n"));
    EXPECT_THAT(diff, HasSubstr("@@ -14,7 +14,7 @@\n"));
    Expect(ApplyState(changed), 0);

    // The diff was taken without CR, so the old file must lose its own before patch can match the
    // lines.
    folder_.Write("copy.vfs", WithoutCr(before));
    folder_.Write("vfs.diff", diff);
    // The file to patch is named outright, so patch does not go by the path in the diff's header,
    // which is that of the real file.
    const std::string patch =
        "cd '" + folder_.path().string() + "' && patch -s copy.vfs < vfs.diff";
    ASSERT_EQ(std::system(patch.c_str()), 0) << diff;
    // The old file plus the diff must equal what apply wrote, which ties the shown diff to the
    // real change.
    EXPECT_EQ(ReadBytes(folder_ / "copy.vfs"), WithoutCr(File("main.vfs")));
}

TEST_F(Apply, ARuleBrokenByAnyPartWritesNothingAndNamesTheLine) {
    Expect(ApplyState(kState), 0);
    const auto before = Stamps(srv_);
    std::string bad = kState;
    // Settings change first, then a user the users file's rules refuse.
    bad.replace(bad.find("2121"), 4, "2122");
    bad.replace(bad.find("level: normal"), 13, "level: boss");
    const CliResult result = ApplyState(bad);
    EXPECT_NE(result.status, 0);
    // The line of the key, named as the file names it.
    EXPECT_THAT(result.err, HasSubstr("state.yaml:14: level: “boss” is not root"));
    EXPECT_EQ(Stamps(srv_), before);
}

TEST_F(Apply, BadInputIsRefusedNamingFileAndLineBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const std::string head = "folder: srv\nsettings:\n  server_name: main\n";
    const std::vector<Case> cases = {
        {"unknown key", head + "  listen_prot: 21\n",
         "state.yaml:4: unknown key “listen_prot” in settings; did you mean “listen_port”?"},
        {"wrong type", head + "  listen_port: [21]\n",
         "state.yaml:4: “listen_port” must be a whole number"},
        {"wrong switch", head + "  startup: maybe\n",
         "state.yaml:4: “startup” must be true or false"},
        {"user twice",
         head + "users:\n  entries:\n    - {name: a, password: x}\n    - {name: a, password: y}\n",
         "state.yaml:7: user a is named twice (first on line 6)"},
        {"user in two groups",
         head + "groups:\n  - {name: g, members: [a]}\n  - {name: h, members: [a]}\n",
         "state.yaml:6: user a is in two places"},
        {"password with colon", head + "users:\n  entries:\n    - {name: a, password: \"x:y\"}\n",
         "state.yaml:6: a password may not hold “:”"},
        {"missing path", head + "  root_directory: nowhere\n", "state.yaml:4: root_directory"},
        {"missing mount", head + "mounts:\n  entries:\n    - {physical: gone, virtual: /}\n",
         "does not exist"},
        {"not utf-8", head + "  server_ip: \"\xff\"\n", "state.yaml:4: the file is not UTF-8 text"},
        {"not yaml", head + "  [broken\n", "state.yaml:"},
        {"unknown top-level key", "a: &a [x, x]\n", "state.yaml:1: unknown key “a”"},
    };
    // A server is in place first, so that each refused state can be checked against files that
    // already exist.
    Expect(ApplyState(kState), 0);
    const auto before = Stamps(srv_);
    for (const Case& c : cases) {
        // Names the case in a failure, as the loop's lines are the same for all of them.
        SCOPED_TRACE(c.name);
        const CliResult result = ApplyState(c.text);
        EXPECT_NE(result.status, 0);
        EXPECT_THAT(result.err, HasSubstr(c.said)) << result.err;
        EXPECT_EQ(Stamps(srv_), before);
    }
}

TEST_F(Apply, AJsonStateIsReadAsItsYamlAndItsRefusalsNameTheirLines) {
    const std::string json = R"({
  "folder": "srv",
  "settings": {"server_name": "main", "listen_port": 2121, "root_directory": "pub",
               "ip_check_mode": "before-login", "users_file": "main.user",
               "allow_file": "main.allow", "vfs_file": "main.vfs"},
  "users": {"entries": [
    {"name": "alice", "password": "pw1", "level": "normal", "note": "first",
     "addresses": {"entries": ["192.0.2.5"]}},
    {"name": "bob", "password": "pw2"}]},
  "groups": [{"name": "staff", "members": ["alice", "bob"]}],
  "mounts": {"entries": [{"physical": "pub", "virtual": "/", "owner": "alice",
                          "group": "staff", "permissions": "750"}]}
}
)";
    // Written by hand because ApplyState uses the name state.yaml, and the messages below must
    // name state.json.
    folder_.Write("state.json", json);
    Expect(Run({"apply", "state.json"}), 0);
    const auto written = Stamps(srv_);
    // The YAML of the same server finds nothing to change.
    const CliResult yaml = ApplyState(kState);
    Expect(yaml, 0);
    EXPECT_THAT(yaml.out, HasSubstr("in this state already"));
    EXPECT_EQ(Stamps(srv_), written);

    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a number in quotes", "{\"folder\": \"srv\",\n \"settings\": {\n  \"listen_port\": \"21\"}}",
         "state.json:3: “listen_port” must be a whole number"},
        {"unknown key", "{\"folder\": \"srv\",\n\n \"mount\": {}}",
         "state.json:3: unknown key “mount” in the file; did you mean “mounts”?"},
        {"user twice",
         "{\"folder\": \"srv\", \"users\": {\"entries\": [\n {\"name\": \"a\", \"password\": \"x\"},"
         "\n {\"name\": \"a\", \"password\": \"y\"}]}}",
         "state.json:3: user a is named twice (first on line 2)"},
        {"broken", "{\"folder\": \"srv\",\n \"settings\": [}\n", "state.json:2: not valid YAML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Write("state.json", c.text);
        const CliResult result = Run({"apply", "state.json"});
        EXPECT_NE(result.status, 0);
        EXPECT_THAT(result.err, HasSubstr(c.said)) << result.err;
        EXPECT_EQ(Stamps(srv_), written);
    }
}

TEST_F(Apply, AliasesThatExpandWithoutBoundAndHugeOrSpecialFilesAreRefused) {
    // A few hundred kilobytes whose aliases amount to 2,000,000 addresses.
    std::string aliases =
        "folder: srv\nusers:\n  entries:\n    - name: u0\n      password: x\n"
        "      addresses:\n        entries: &a [";
    for (int i = 0; i < 10000; ++i)
        aliases +=
            (i ? ", 10.0." : "10.0.") + std::to_string(i / 250) + "." + std::to_string(i % 250);
    aliases += "]\n";
    // With u0 this makes 200 users of 10,000 addresses each, twice the limit of 1,000,000 values,
    // while the file stays below the size limit that would otherwise refuse it first.
    for (int i = 1; i < 200; ++i)
        aliases +=
            "    - {name: u" + std::to_string(i) + ", password: x, addresses: {entries: *a}}\n";
    folder_.Write("aliases.yaml", aliases);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* said;
    };
    // The 10,485,760 characters are a YAML comment, so the size is the only thing to refuse: the
    // state itself is one short line.
    folder_.Write("big.yaml", "folder: srv\n# " + std::string(10u << 20, 'x') + "\n");
    // Nothing ever writes to this pipe. An ordinary blocking open for reading would wait forever,
    // so the command has to look at the file's type first.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.yaml").c_str(), 0600), 0);
    const std::vector<Case> cases = {
        {"10 MB", {"apply", "big.yaml"}, "big.yaml: more than 8388608 bytes"},
        {"aliases", {"apply", "aliases.yaml"}, "more than 1000000 values"},
        {"fifo", {"apply", "fifo.yaml"}, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = Run(c.args);
        EXPECT_NE(result.status, 0);
        EXPECT_THAT(result.err, HasSubstr(c.said)) << result.err;
        // No server was set up in this test, so a definition file here could only come from a
        // state that should have been refused.
        EXPECT_FALSE(fs::exists(srv_ / "main.ftpd"));
    }
}

}  // namespace
}  // namespace ftpd::test
