// ftpdconf user and allow: the user management dialog's rules from a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

// In the order of the import header further down: level 2 (normal), password, group, account
// allowed, download limit 50, upload limit 0, ratio 3, two logins, IP check not disabled, 1200
// downloaded, 400 uploaded, note, language.
constexpr const char* kAlice = "alice:2:pw:staff:1:50:0:3:2:0:1200:400:night shift:eng\r\n";

class Users : public testing::Test {
protected:
    // The file option goes at the end of the arguments. A test that passes "--" has to build its
    // own list, since the option would be taken as a name there.
    CliResult User(std::initializer_list<std::string> args, std::string input = {}) {
        std::vector<std::string> all = {"user"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--users-file", "s.user"});
        return RunFtpdconf({all, folder.path(), std::move(input), {}});
    }
    // GoogleTest makes a new fixture object for each test, so each one starts with its own folder
    // object and writes the files it needs.
    CliFolder folder;
};

// Nothing is written to s.user beforehand, so the command creates it. The record shows the
// defaults: level 4, account allowed, every number 0 and the language default.
TEST_F(Users, AddOnAnEmptyFileWritesTheNewUsersRecord) {
    const CliResult result = User({"add", "alice", "--no-password"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("s.user"), "alice:4:::1:0:0:0:0:0:0:0::default\r\n");
    struct stat info {};
    ASSERT_EQ(stat((folder / "s.user").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // it holds passwords
}

// The maximum logins are given as " 2 " and stored as 2, so blanks around a number are dropped.
// The LF that ends the password on standard input is not stored either.
TEST_F(Users, EveryFieldOption) {
    // clang-format off
    const CliResult result =
        User({"add", "alice", "--password-stdin", "--level", "normal", "--group", "staff",
              "--download-limit", "50", "--ratio", "3", "--max-logins", " 2 ", "--downloaded",
              "1200", "--uploaded", "400", "--note", "night shift", "--language", "eng"},
             "pw\n");
    // clang-format on
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("s.user"), kAlice);

    // The upload limit 4294967295 is 2^32 - 1, the largest value accepted, and is stored as -1,
    // the same 32 bits read as signed. "--language none" leaves the last field empty, whereas
    // leaving the option out stores default. "--level none" gives the same 4 as no option at all.
    EXPECT_EQ(User({"add", "bob", "--no-password", "--level", "none", "--language", "none",
                    "--account-refused", "--disable-ip-check", "--upload-limit", "4294967295"})
                  .status,
              0);
    // The first line stays first; the new record goes directly after it.
    EXPECT_EQ(folder.Read("s.user"), std::string(kAlice) + "bob:4:::0:0:-1:0:0:1:0:0::\r\n");
}

TEST_F(Users, AddOnAnExistingNameReplacesItInPlaceOfTheDialogOnlyWhenAsked) {
    // zed stands last behind another record, so the replacement below shows whether it keeps its
    // place.
    const std::string before = std::string("first:4:::1:0:0:0:0:0:0:0::default\r\n") + kAlice +
                               "zed:4:::1:0:0:0:0:0:0:0::default\r\n";
    folder.Write("s.user", before);
    const CliResult refused = User({"add", "zed", "--no-password", "--group", "g"});
    // A name that exists already has an exit status of its own, apart from 1 for other refusals
    // and 2 for wrong usage.
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err,
              "ftpdconf: ERROR: user zed exists already in s.user: \u201Cftpdconf user update "
              "zed\u201D changes its fields, --replace replaces the whole record\n");
    EXPECT_EQ(folder.Read("s.user"), before);
    // The lines first, alice, zed are read as first, zed, alice. Taking zed out leaves first,
    // alice, and putting the new one in after the first gives first, zed, alice, so zed moves
    // ahead of alice. Its level and language fall back to the defaults because the whole record is
    // new.
    ASSERT_EQ(User({"add", "zed", "--no-password", "--group", "g", "--replace"}).status, 0);
    // StoreUserRecord: the file is read as a line list (first line first, the rest
    // reversed), the old record removed, the new one inserted after the first line.
    EXPECT_EQ(folder.Read("s.user"),
              "first:4:::1:0:0:0:0:0:0:0::default\r\n"
              "zed:4::g:1:0:0:0:0:0:0:0::default\r\n" +
                  std::string(kAlice));
}

TEST_F(Users, UpdateChangesOnlyWhatIsNamed) {
    folder.Write("s.user", kAlice);
    // A 0 that is given counts as a value: it overwrites the limit of 50 and is not taken as "left
    // out".
    ASSERT_EQ(User({"update", "alice", "--note", "day shift", "--download-limit", "0"}).status, 0);
    EXPECT_EQ(folder.Read("s.user"), "alice:2:pw:staff:1:0:0:3:2:0:1200:400:day shift:eng\r\n");
    // The CR LF that ends the input is cut off, while the blank inside the password stays.
    ASSERT_EQ(User({"update", "alice", "--password-stdin"}, "new secret\r\n").status, 0);
    EXPECT_EQ(folder.Read("s.user"),
              "alice:2:new secret:staff:1:0:0:3:2:0:1200:400:day shift:eng\r\n");
    // Unlike add, update makes no record for an unknown name, and the status is 1.
    const CliResult missing = User({"update", "bob", "--note", "x"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ftpdconf: ERROR: there is no user bob in s.user\n");
}

// What the users file cannot hold is refused with a message, and the file stays as it was.
TEST_F(Users, RefusesWhatTheFormatCannotHold) {
    folder.Write("s.user", kAlice);
    // args leave out the leading "user" and the file option, which the loop adds. error is the
    // message without its "ftpdconf: ERROR: " and its line end.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string error;
    };
    // One byte above the limit of 63, the smallest length that has to fail.
    const std::string name64(64, 'n');
    const std::vector<Case> cases = {
        {{"add", "a:b", "--no-password"},
         "",
         "The user name must not contain \u201C:\u201D: the file uses it to separate its fields."},
        {{"add", "a@b", "--no-password"},
         "",
         "The user name must not contain \u201C@\u201D: the IP allowing file uses it to separate "
         "the "
         "user name from the address."},
        {{"add", name64, "--no-password"},
         "",
         "The user name is 64 bytes long; it can hold at most 63 bytes."},
        {{"add", "bob", "--no-password", "--group", std::string(64, 'g')},
         "",
         "The group is 64 bytes long; it can hold at most 63 bytes."},
        {{"add", "bob", "--no-password", "--note", "x:y"},
         "",
         "The note must not contain \u201C:\u201D: the file uses it to separate its fields."},
        {{"add", "bob", "--password-stdin"},
         "a:b\n",
         "The password must not contain \u201C:\u201D: the file uses it to separate its fields."},
        {{"add", "bob", "--no-password", "--ratio", "-1"},
         "",
         "Please enter an unsigned integer (0 to 4294967295) for the ratio."},
        {{"add", "bob", "--no-password", "--uploaded", "4294967296"},
         "",
         "Please enter an unsigned integer (0 to 4294967295) for the uploaded."},
        {{"add", "bob", "--no-password", "--note", std::string(480, 'x')},
         "",
         "The user record would be 512 bytes long; a line of the users file holds at most 511 "
         "bytes. Please shorten the note or the password."},
        {{"add", "user\t05", "--no-password"},
         "",
         "The user name \u201Cuser\u240905\u201D holds a tab: a name cannot hold a tab or "
         "another control character."},
        {{"add", "bob ", "--no-password"},
         "",
         "The user name \u201Cbob \u201D begins or ends with a blank: the FTP server's login "
         "names never carry one. Please remove it."},
        {{"add", "bob", "--no-password", "--group", "staff\x01"},
         "",
         "The group \u201Cstaff\u2401\u201D holds the control character 0x01: a name cannot "
         "hold a tab or another control character."},
        {{"update", "alice", "--group", " staff"},
         "",
         "The group \u201C staff\u201D begins or ends with a blank, which is easily missed "
         "and makes it another group. Please remove it."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"user"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--users-file", "s.user"});
        // User() takes an initializer_list, which cannot be made from the vector in a case, so the
        // command line is put together here.
        const CliResult result = RunFtpdconf({args, folder.path(), c.input, {}});
        SCOPED_TRACE(c.error);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ftpdconf: ERROR: " + c.error + "\n");
        // alice's record is there before every case, so this catches a refused update of her as
        // well as a refused add.
        EXPECT_EQ(folder.Read("s.user"), kAlice);
    }
}

// "--" ends the options as in every getopt program: a name may then begin with "-", and
// what follows is never an option.
TEST_F(Users, DoubleDashEndsTheOptions) {
    // Adds only "user" in front and nothing at the end, so each call decides on which side of "--"
    // its options stand.
    const auto run = [this](std::vector<std::string> args) {
        args.insert(args.begin(), {"user"});
        return RunFtpdconf({std::move(args), folder.path(), {}, {}});
    };
    CliResult result = run({"add", "--users-file", "s.user", "--no-password", "--", "-bob"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("s.user"), "-bob:4:::1:0:0:0:0:0:0:0::default\r\n");
    // The name has to be found again in the file: update needs "--" just as add did, and only the
    // note changes.
    result = run({"update", "--users-file", "s.user", "--note", "dash", "--", "-bob"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("s.user"), "-bob:4:::1:0:0:0:0:0:0:0:dash:default\r\n");
    result = run({"show", "--users-file", "s.user", "--", "-bob"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("name: -bob\n"), std::string::npos) << result.out;
    // Without "--" it is an option still, and after it an option is a name: usage errors.
    EXPECT_EQ(User({"show", "-bob"}).status, 2);
    // Here --users-file and s.user come after "--" and are two names too many for show.
    EXPECT_EQ(run({"show", "--", "-bob", "--users-file", "s.user"}).status, 2);
}

// Names keep the blanks and 8-bit bytes inside them.
TEST_F(Users, BlanksAndBig5BytesInsideANameStay) {
    // Two characters of two bytes each with a blank between them. The bytes are not valid UTF-8,
    // so any conversion on the way to the file would change them.
    const std::string big5 = "\xA4\xA4 \xA5\xBF";
    ASSERT_EQ(User({"add", "mary " + big5, "--no-password"}).status, 0);
    EXPECT_EQ(folder.Read("s.user"), "mary " + big5 + ":4:::1:0:0:0:0:0:0:0::default\r\n");
}

// The steps cover the ways a password could leak: the argument list, an error message and the
// output of show.
TEST_F(Users, PasswordNeverFromTheCommandLineNorQuoted) {
    // No way to give it as an argument.
    EXPECT_EQ(User({"add", "bob", "--password", "x"}).status, 2);
    // Without a terminal a new user needs an explicit source.
    const CliResult unsaid = User({"add", "bob"});
    // Status 2 marks this as wrong usage, and the message has to name the option that would help.
    EXPECT_EQ(unsaid.status, 2);
    EXPECT_NE(unsaid.err.find("--password-stdin"), std::string::npos);
    // A refused password is not repeated in the message.
    const CliResult refused = User({"add", "bob", "--password-stdin"}, "top:secret\n");
    // The colon in "top:secret" gets the password refused. A message that quoted the value, as
    // those for names and groups do, would contain "secret".
    EXPECT_EQ(refused.err.find("secret"), std::string::npos) << refused.err;
    // show hides it unless asked.
    folder.Write("s.user", kAlice);
    // A password that is set appears only as "(set)"; the value takes the extra option in the next
    // check.
    EXPECT_NE(User({"show", "alice"}).out.find("password: (set)\n"), std::string::npos);
    EXPECT_NE(User({"show", "alice", "--with-password"}).out.find("password: pw\n"),
              std::string::npos);
}

TEST_F(Users, DeleteShowAndList) {
    // Bob has level 0 and an empty language; carol has level 7, a refused account and the language
    // fra. They feed the special cases of list and show below.
    folder.Write("s.user", std::string(kAlice) + "Bob:0::adm:1:0:0:0:0:0:0:0::\r\n" +
                               "carol:7::adm:0:0:0:0:0:0:0:0::fra\r\n");
    // An entry is either a name, "@" and an address, or an address alone, which holds for every
    // user.
    folder.Write("s.allow", "alice@10.0.0.\r\n140.141.41.\r\nBob@1.2.3.4\r\n");
    const CliResult list = User({"list"});
    // The users come in file order. Level 2 is shown as normal and 0 as root, while 7 has no name
    // and becomes "-". The fourth column appears only for a refused account.
    EXPECT_EQ(list.out, "alice\tstaff\tnormal\nBob\tadm\troot\ncarol\tadm\t-\t(account refused)\n");

    // User() passes no allow file, so this call is written out in full.
    const CliResult show =
        RunFtpdconf({{"user", "show", "alice", "--users-file", "s.user", "--allow-file", "s.allow"},
                     folder.path(),
                     {},
                     {}});
    EXPECT_EQ(show.status, 0);
    // An upload limit of 0 reads "none" and ratio 3 reads "1:3". The addresses join alice's own
    // entry with the one for every user and leave out Bob's.
    EXPECT_EQ(show.out,
              "name: alice\nlevel: normal\npassword: (set)\ngroup: staff\n"
              "account allowed: yes\ndownload limit: 50 kb/s\nupload limit: none\n"
              "ratio: 1:3\nmaximum logins: 2\nIP checking: on\ndownloaded: 1200 kb\n"
              "uploaded: 400 kb\nnote: night shift\nlanguage: eng\n"
              "allowed addresses: 10.0.0. 140.141.41.\n");
    const CliResult json = User({"show", "carol", "--json"});
    // In JSON a level without a name is null, not the number 7; the language fra comes out as null
    // too.
    EXPECT_NE(json.out.find("\"level\": null"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"language\": null"), std::string::npos);

    // Bob is taken out from between two others, which keep their order and their bytes. carol's
    // level 7 and fra are written back unchanged although show has no name for them.
    ASSERT_EQ(User({"delete", "Bob"}).status, 0);
    EXPECT_EQ(folder.Read("s.user"), std::string(kAlice) + "carol:7::adm:0:0:0:0:0:0:0:0::fra\r\n");
    // The user's allow entries stay.
    EXPECT_EQ(folder.Read("s.allow"), "alice@10.0.0.\r\n140.141.41.\r\nBob@1.2.3.4\r\n");
}

// "default" names no user and no group in a mount line's owner fields, so no user or group
// may be called that: add, update and import refuse it and write nothing.
// A command that only reads a file names it when it is missing (a mistyped name must not
// look like a server without users, addresses or mount points); a command that adds a
// user creates the users file.
TEST_F(Users, AMissingFileIsAnErrorUnlessTheCommandCreatesIt) {
    // With s.user in place, the file named in each case is the one that has to be reported.
    folder.Write("s.user", kAlice);
    // The "allow add" case lacks both files, as s.allow is not there either. The users file is the
    // one expected in the message, so it has to be looked at before the allow file.
    const struct {
        std::vector<std::string> args;
        std::string missing;
    } readers[] = {
        {{"user", "list", "--users-file", "none.user"}, "none.user"},
        {{"user", "show", "alice", "--users-file", "none.user"}, "none.user"},
        {{"user", "export", "--users-file", "none.user"}, "none.user"},
        {{"allow", "list", "alice", "--users-file", "none.user", "--allow-file", "s.allow"},
         "none.user"},
        {{"allow", "add", "alice", "10.0.0.1", "--users-file", "none.user", "--allow-file",
          "s.allow"},
         "none.user"},
        {{"allow", "list", "--users-file", "s.user", "--allow-file", "none.allow"}, "none.allow"},
        {{"vfs", "list", "--vfs-file", "none.vfs", "--no-users-file"}, "none.vfs"},
        {{"vfs", "access", "alice", "/", "--vfs-file", "none.vfs", "--users-file", "s.user"},
         "none.vfs"},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.args[0] + " " + reader.args[1]);
        const CliResult result = RunFtpdconf({reader.args, folder.path(), {}, {}});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("Cannot read \u201C" + reader.missing +
                                  "\u201D: No such file or directory"),
                  std::string::npos)
            << result.err;
        // The failed command must not leave an empty file behind, or the next run would find a
        // server without users.
        EXPECT_FALSE(std::filesystem::exists(folder / reader.missing));
        // "allow add" could create this file, but it must not do so once the users file has
        // failed.
        EXPECT_FALSE(std::filesystem::exists(folder / "s.allow"));
    }
    // The same missing name as in the cases above is no error for "user add".
    EXPECT_EQ(RunFtpdconf({{"user", "add", "bob", "--no-password", "--users-file", "none.user"},
                           folder.path(),
                           {},
                           {}})
                  .status,
              0);
}

TEST_F(Users, DefaultIsNeitherAUserNorAGroupName) {
    folder.Write("s.user", kAlice);
    // Import rows follow this header. Its columns stand in the order of the fields in a record,
    // with commas in place of colons.
    const std::string header =
        "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,"
        "max_logins,ip_check_disabled,downloaded,uploaded,note,language\r\n";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string error;
    };
    // error holds only the part of the message that is looked for, so some cases stop at "is
    // reserved". The "-" makes import read the rows from standard input, which is how input
    // reaches it.
    const std::vector<Case> cases = {
        {{"add", "default", "--no-password"}, "", "The user name \u201Cdefault\u201D is reserved"},
        {{"add", "carol", "--no-password", "--group", "default"},
         "",
         "The group \u201Cdefault\u201D is reserved"},
        {{"update", "alice", "--group", "default"},
         "",
         "The group \u201Cdefault\u201D is reserved"},
        {{"import", "-"},
         header + "default,2,pw,staff,1,0,0,0,0,0,0,0,,eng\r\n",
         "The user name \u201Cdefault\u201D is reserved: mount points use it for no owner at all."},
        {{"import", "-"},
         header + "carol,2,pw,default,1,0,0,0,0,0,0,0,,eng\r\n",
         "The group \u201Cdefault\u201D is reserved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> all = {"user"};
        all.insert(all.end(), c.args.begin(), c.args.end());
        all.insert(all.end(), {"--users-file", "s.user"});
        const CliResult result = RunFtpdconf({all, folder.path(), c.input, {}});
        EXPECT_EQ(result.status, 1);
        // find is used instead of an exact match because import may say more around the message
        // and some texts are cut short.
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        // For import this also means that a refused row leaves nothing of itself in the file.
        EXPECT_EQ(folder.Read("s.user"), kAlice);
    }
    // Another letter case is another name.
    EXPECT_EQ(User({"add", "Default", "--no-password", "--group", "DEFAULT"}).status, 0);
}

TEST_F(Users, AnOverLongLineStopsEveryWrite) {
    // The second line is "bob:" with 4 bytes and 600 more, which gives the 604 in the message; CR
    // LF is not counted.
    const std::string file = std::string(kAlice) + "bob:" + std::string(600, 'x') + "\r\n";
    folder.Write("s.user", file);
    // carol's own record is short. The add fails because of a line that belongs to somebody else,
    // already in the file.
    const CliResult result = User({"add", "carol", "--no-password"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("ERROR: Line 2 of \u201Cs.user\u201D is 604 bytes long"),
              std::string::npos)
        << result.err;
    // The long line must come through whole: a write that cut it to the limit would lose part of
    // it for good.
    EXPECT_EQ(folder.Read("s.user"), file);
}

class Allow : public Users {
protected:
    // Both file options go at the end, so a test passes just the action, the user and the address.
    CliResult Run(std::initializer_list<std::string> args) {
        std::vector<std::string> all = {"allow"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--users-file", "s.user", "--allow-file", "s.allow"});
        return RunFtpdconf({all, folder.path(), {}, {}});
    }
    // One entry for every user and one for bob, none for alice: what alice gains or loses in a
    // test is then easy to tell apart from the rest.
    void SetUp() override {
        folder.Write("s.user", std::string(kAlice) + "bob:4:::1:0:0:0:0:0:0:0::\r\n");
        folder.Write("s.allow", "140.141.41.\r\nbob@10.0.0.1\r\n");
    }
};

TEST_F(Allow, AddAppendsOnceAndDeleteRemovesOnlyTheUsersOwn) {
    ASSERT_EQ(Run({"add", "alice", "192.52.62."}).status, 0);
    // A new entry goes to the end of the file, unlike a user record, which goes after the first
    // line.
    EXPECT_EQ(folder.Read("s.allow"), "140.141.41.\r\nbob@10.0.0.1\r\nalice@192.52.62.\r\n");
    // Adding the same entry again succeeds and says so, and the comparison further down shows that
    // the line is there once.
    const CliResult again = Run({"add", "alice", "192.52.62."});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("already"), std::string::npos);

    // For one user the list joins the entries for everybody with the user's own; bob's address is
    // left out.
    EXPECT_EQ(Run({"list", "alice"}).out, "140.141.41.\n192.52.62.\n");
    // Without a name each line tells whom it is for. alice comes before bob although her entry
    // stands after his in the file.
    EXPECT_EQ(Run({"list"}).out, "(every user)\t140.141.41.\nalice\t192.52.62.\nbob\t10.0.0.1\n");

    // The address applies to alice, but removing the line would take it from every user, so the
    // command refuses with status 1.
    const CliResult bare = Run({"delete", "alice", "140.141.41."});
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.err.find("listed under every user"), std::string::npos);
    // bob's, not alice's: alice has nothing to lose.
    const CliResult others = Run({"delete", "alice", "10.0.0.1"});
    // Having nothing to delete counts as success, unlike the refusal above, since the wanted state
    // is there already.
    EXPECT_EQ(others.status, 0);
    EXPECT_EQ(others.out, "alice has no address 10.0.0.1 in s.allow; nothing to change\n");
    // Neither of the two deletes for alice may have touched the file.
    EXPECT_EQ(folder.Read("s.allow"), "140.141.41.\r\nbob@10.0.0.1\r\nalice@192.52.62.\r\n");

    // The entry is now deleted under its owner's name, and the other two lines keep their order.
    ASSERT_EQ(Run({"delete", "bob", "10.0.0.1"}).status, 0);
    EXPECT_EQ(folder.Read("s.allow"), "140.141.41.\r\nalice@192.52.62.\r\n");
}

TEST_F(Allow, RefusesUnknownUsersAndBadAddresses) {
    const std::string before = folder.Read("s.allow");
    // zed is not in s.user. Without this check an entry would be stored for a user who does not
    // exist.
    EXPECT_EQ(Run({"add", "zed", "1.2.3.4"}).status, 1);
    // "@" parts the name from the address in an entry, so an address with one in it could not be
    // read back clearly.
    const CliResult at = Run({"add", "alice", "1.2@3"});
    EXPECT_EQ(at.status, 1);
    EXPECT_NE(at.err.find("The address must not contain \u201C@\u201D"), std::string::npos)
        << at.err;
    // An address of 64 characters is refused as well; only the status is checked here, not the
    // wording.
    EXPECT_EQ(Run({"add", "alice", std::string(64, '1')}).status, 1);
    EXPECT_EQ(folder.Read("s.allow"), before);
}

// What the server cannot read is refused in the dialog's words, in both languages, also
// when an older entry holds it already; the file keeps every byte.
TEST_F(Allow, RefusesWhatTheServerCannotReadAsTheDialogDoes) {
    folder.Write("s.allow", "140.141.41.\r\nbob@10.0.0.1\r\nalice@10.0.0.0/8\r\n");
    const std::string before = folder.Read("s.allow");
    // Each address breaks the form in another way: a number above 255, a star, a prefix length,
    // IPv6, and plain words with blanks.
    for (const std::string address :
         {"999.1.1.1", "192.168.1.*", "10.0.0.0/8", "2001:db8::1", "not an ip"}) {
        SCOPED_TRACE(address);
        const CliResult result = Run({"add", "alice", address});
        EXPECT_EQ(result.status, 1);
        // The address is quoted just as typed, and the exact match rules out any further message.
        EXPECT_EQ(result.err,
                  "ftpdconf: ERROR: The address \u201C" + address +
                      "\u201D is neither a dotted IPv4 address (such as 192.168.1.10) nor its "
                      "leading part ending with a dot (such as 192.168.1. for 192.168.1.*).\n");
        EXPECT_EQ(folder.Read("s.allow"), before);
    }
    // Run() cannot set the environment, so the call is written out to pass LANG.
    const CliResult chinese = RunFtpdconf({{"allow", "add", "alice", "999.1.1.1", "--users-file",
                                            "s.user", "--allow-file", "s.allow"},
                                           folder.path(),
                                           {},
                                           {{"LANG", "zh_TW.UTF-8"}}});
    EXPECT_EQ(chinese.status, 1);
    // The corner brackets are the Chinese quotation marks around the address. Together with the
    // missing English word "neither" they show that the message was translated.
    EXPECT_NE(chinese.err.find("\u300C999.1.1.1\u300D"), std::string::npos) << chinese.err;
    EXPECT_EQ(chinese.err.find("neither"), std::string::npos) << chinese.err;
    EXPECT_EQ(folder.Read("s.allow"), before);
    // The old entry is still listed and can be removed.
    EXPECT_EQ(Run({"list", "alice"}).out, "10.0.0.0/8\n140.141.41.\n");
    // Delete does not check the form of the address, or an old entry the server cannot read could
    // never be removed with this command.
    EXPECT_EQ(Run({"delete", "alice", "10.0.0.0/8"}).status, 0);
}

}  // namespace
}  // namespace ftpd::test
