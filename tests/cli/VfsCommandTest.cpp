// ftpdconf vfs: the virtual file system editor's rules and messages from a shell, and
// what a user may do at a path.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "cli/VfsAccess.h"
#include "formats/LineList.h"

namespace ftpd::test {
namespace {

// Runs ftpdconf's vfs commands in a folder prepared for each test and compares exit status,
// messages and the exact bytes of the mount list. SetUp makes the folders, the users file and a
// list holding one line for the root, and Run puts the command word and both file options around a
// test's own arguments. The list on disk is the state that one command hands to the next, so a
// test's later expectations build on its earlier commands. The rules that decide a user's rights
// are also called directly, on lines held in memory.
class Vfs : public testing::Test {
protected:
    void SetUp() override {
        folder.Dir("root");
        folder.Dir("pub");
        folder.Write("s.user",
                     "alice:2::staff:1:0:0:0:0:0:0:0::default\r\n"
                     "bob:4::guests:1:0:0:0:0:0:0:0::default\r\n");
        root = (folder / "root").string();
        pub = (folder / "pub").string();
        // Fields are physical path, virtual path, owner, group, three permission digits and the
        // inherit flag, split by | and ended by CR LF. The virtual path / has a line from the
        // start, so the tests of the root rules need no add first.
        folder.Write("s.vfs", root + "|/|default|default|754|r\r\n");
    }
    // The arguments come by value because the command word goes in front and the file options
    // behind. A test that needs other file options or an environment calls RunFtpdconf itself.
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "vfs");
        args.insert(args.end(), {"--vfs-file", "s.vfs", "--users-file", "s.user"});
        return RunFtpdconf({args, folder.path(), {}, {}});
    }
    CliFolder folder;
    std::string root;
    std::string pub;
};

TEST_F(Vfs, AddWritesTheSortedListAsTheEditorCollectsIt) {
    const CliResult result = Run({"add", pub, "/pub", "--owner", "alice", "--group", "staff",
                                  "--permissions", "750", "--no-inherit"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The editor's list is sorted ignoring case (".../pub" before ".../root"), and the
    // insertion rule keeps its first line first and reverses the rest.
    EXPECT_EQ(folder.Read("s.vfs"),
              pub + "|/pub|alice|staff|750|n\r\n" + root + "|/|default|default|754|r\r\n");

    // No owner named: the editor's two warnings, naming the mount point, then "default".
    const CliResult unowned = Run({"add", pub, "/data"});
    EXPECT_EQ(unowned.status, 0);
    EXPECT_EQ(unowned.err,
              "ftpdconf: WARNING: mount point /data: no owner user given, using default (no "
              "owner; name one with --owner)\n"
              "ftpdconf: WARNING: mount point /data: no owner group given, using default (no "
              "group; name one with --group)\n");
    EXPECT_NE(folder.Read("s.vfs").find(pub + "|/data|default|default|754|r\r\n"),
              std::string::npos);
}

// Each refusal shows the editor's message, naming the path it is about and the command to
// use where the editor names a button, and leaves the file as it was.
TEST_F(Vfs, TheEditorsMessages) {
    ASSERT_EQ(Run({"add", pub, "/pub", "--owner", "default", "--group", "default"}).status, 0);
    // Every case must leave these bytes, so the cases share one list and do not depend on their
    // order.
    const std::string before = folder.Read("s.vfs");
    folder.Write("afile", "x");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Whether a line already exists is judged by the virtual path alone: adding /pub with 750 is
    // refused though the line in the list has 754. An update meets the same rule, since moving
    // /pub to / would give the root two lines. A | is refused because /a|b would read back as two
    // fields.
    const std::vector<Case> cases = {
        {{"add", "", "/x"}, "physical path can not be empty"},
        {{"add", "nowhere", "/x"}, "physical path nowhere does not exist"},
        {{"add", "afile", "/x"}, "physical path afile does not exist"},
        {{"add", pub, ""}, "virtual path can not be empty"},
        {{"add", pub, "x"},
         "virtual path x is not a full virtual path: it must start from / (root directory)"},
        {{"add", pub, "/pub", "--owner", "default", "--group", "default", "--permissions", "750"},
         "virtual path /pub already exists in s.vfs: delete it first with \u201Cftpdconf vfs "
         "delete /pub\u201D, or change it with \u201Cftpdconf vfs update /pub\u201D"},
        {{"delete", "/"},
         "please do not delete the virtual path / for FTP server root directory  , but you "
         "can change its physical path or the permissions"},
        {{"update", "/", "--virtual-path", "/x"},
         "please do not change the virtual path / to other virtual paths , but you can change "
         "its physical path to another directory"},
        {{"update", "/pub", "--virtual-path", "/"},
         "virtual path / already exists in s.vfs: delete it first with \u201Cftpdconf vfs "
         "delete /\u201D, or change it with \u201Cftpdconf vfs update /\u201D"},
        // The owners' warnings come before the refusal: only the refusal is told.
        {{"add", pub, "/pub", "--no-inherit"},
         "virtual path /pub already exists in s.vfs: delete it first with \u201Cftpdconf vfs "
         "delete /pub\u201D, or change it with \u201Cftpdconf vfs update /pub\u201D"},
        {{"add", pub, "/a|b", "--owner", "default", "--group", "default"},
         "The virtual path \u201C/a|b\u201D contains \u201C|\u201D, which separates the fields of "
         "the virtual "
         "file system file; please choose one without it."},
        {{"add", pub, "/x", "--owner", "zed"}, "\u201Czed\u201D is not a user of s.user"},
        {{"add", pub, "/x", "--group", "nogroup"}, "\u201Cnogroup\u201D is not a group of s.user"},
        {{"update", "/none", "--no-inherit"}, "no mount line has the virtual path /none in s.vfs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.status, 1);
        // The whole output is compared, so a warning printed beside the refusal fails the case.
        EXPECT_EQ(result.err, "ftpdconf: ERROR: " + c.error + "\n");
        EXPECT_EQ(folder.Read("s.vfs"), before);
    }
    // Digits that cannot be permissions end with status 2, apart from the status 1 of the refusals
    // above.
    EXPECT_EQ(Run({"add", pub, "/x", "--permissions", "7a5"}).status, 2);
}

TEST_F(Vfs, UpdateKeepsWhatIsNotNamedAndDeleteRemoves) {
    ASSERT_EQ(Run({"add", pub, "/pub", "--owner", "alice", "--group", "staff"}).status, 0);
    // The root line's folder and permissions may change, its virtual path not.
    ASSERT_EQ(Run({"update", "/", "--physical-path", pub, "--permissions", "755"}).status, 0);
    ASSERT_EQ(Run({"update", "/pub", "--virtual-path", "/Pub"}).status, 0);
    // Sorted by the whole line ignoring case: "p" comes before "|".
    EXPECT_EQ(folder.Read("s.vfs"),
              pub + "|/Pub|alice|staff|754|r\r\n" + pub + "|/|default|default|755|r\r\n");
    ASSERT_EQ(Run({"delete", "/Pub"}).status, 0);
    EXPECT_EQ(folder.Read("s.vfs"), pub + "|/|default|default|755|r\r\n");
}

TEST_F(Vfs, AFileByHandIsSortedInTmpdirOrNotChanged) {
    // Not in the editor's order, and bigger than the sort's block: sorted in runs kept where
    // TMPDIR says.
    std::string byHand = root + "|/|default|default|754|r\r\n";
    // 40009 shares no factor with 7919 and is larger than the loop's end, so the 40000 paths are
    // distinct but out of order: p0, p7919, p15838 and, for i = 6, 47514 - 40009 = p7505. The
    // lines come to more than a million bytes even without the folder names.
    for (int i = 0; i < 40000; ++i)
        byHand += pub + "|/p" + std::to_string((i * 7919) % 40009) + "|alice|staff|754|r\r\n";
    folder.Write("s.vfs", byHand);
    const auto add = [&](const std::string& path, const std::string& tmpdir) {
        return RunFtpdconf({{"vfs", "add", pub, path, "--owner", "alice", "--group", "staff",
                             "--vfs-file", "s.vfs", "--users-file", "s.user"},
                            folder.path(),
                            {},
                            {{"TMPDIR", tmpdir}}});
    };
    const std::string missing = (folder / "missing").string();
    const CliResult refused = add("/a", missing);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("ftpdconf: ERROR: Cannot write “"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("s.vfs”: no temporary file to sort its lines in could be made (" +
                               missing + ": No such file or directory)\n"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(folder.Read("s.vfs"), byHand);

    folder.MakeFolder("sorting");
    const CliResult added = add("/a", (folder / "sorting").string());
    EXPECT_EQ(added.status, 0) << added.err;
    const std::string sorted = folder.Read("s.vfs");
    // The line for /a sorts before those for /p and a number, and the root line sorts last.
    // Keeping the first and reversing the rest therefore puts the root line straight after /a.
    EXPECT_TRUE(sorted.starts_with(pub + "|/a|alice|staff|754|r\r\n" + root + "|/|"));
    // A line lost or doubled while the runs are merged would change the size, which may grow by
    // the one new line only.
    EXPECT_EQ(sorted.size(),
              byHand.size() + pub.size() + std::string("|/a|alice|staff|754|r\r\n").size());
    EXPECT_TRUE(std::filesystem::is_empty(folder / "sorting"));

    // A small file by hand is sorted in memory: TMPDIR does not matter.
    const std::string small = root + "|/|default|default|754|r\r\n" + pub +
                              "|/a|alice|staff|754|r\r\n" + pub + "|/b|alice|staff|754|r\r\n";
    folder.Write("s.vfs", small);
    EXPECT_EQ(add("/c", missing).status, 0);
    // Sorted, the lines are /a, /b, /c, /. The first stays and the others turn round, which gives
    // /a, /, /c, /b.
    EXPECT_EQ(folder.Read("s.vfs"),
              pub + "|/a|alice|staff|754|r\r\n" + root + "|/|default|default|754|r\r\n" + pub +
                  "|/c|alice|staff|754|r\r\n" + pub + "|/b|alice|staff|754|r\r\n");
}

TEST_F(Vfs, OwnersWithoutAUsersFileAreTakenAsGiven) {
    // The users file in the folder knows neither zed nor ops, and with it named such an owner is
    // refused. Without a users file there is nothing to check against, so both names go into the
    // line.
    const CliResult result = RunFtpdconf({{"vfs", "add", pub, "/pub", "--owner", "zed", "--group",
                                           "ops", "--vfs-file", "s.vfs", "--no-users-file"},
                                          folder.path(),
                                          {},
                                          {}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(folder.Read("s.vfs").find("|/pub|zed|ops|754|r\r\n"), std::string::npos);
}

TEST_F(Vfs, ListShowsTheEditorsOrderAndMissingFolders) {
    folder.Write("s.vfs", root + "|/|default|default|754|r\r\n" + "gone|/Old|a|b|700|n\r\n" + pub +
                              "|/pub|alice|staff|750|n\r\n");
    const CliResult list = Run({"list"});
    // Plain sorted order, with no reversal after the first line: both absolute paths come before
    // gone, because / sorts before letters. The virtual path moves to the front, and only the line
    // whose folder is missing gets a seventh field.
    EXPECT_EQ(list.out,
              "/pub\t" + pub + "\talice\tstaff\t750\tn\n/\t" + root +
                  "\tdefault\tdefault\t754\tr\n/Old\tgone\ta\tb\t700\tn\t(folder missing)\n");
    const CliResult json = Run({"list", "--json"});
    EXPECT_NE(json.out.find("\"physicalFolderExists\": false"), std::string::npos);
}

TEST(VfsAccess, DecidingLineUserClassAndInheritance) {
    LineList lines;
    // /pub/in/ lies inside /pub and has its own line, so the nearest line has to win; 7a5 gives a
    // line whose permissions cannot be read.
    for (const char* line : {"/r|/|default|default|754|r", "/p|/pub|alice|staff|750|n",
                             "/i|/pub/in/|bob|guests|762|r", "/b|/bad|alice|staff|7a5|r"}) {
        lines.Append(line);
    }
    using Basis = cli::VfsAccessAnswer::Basis;
    using Class = cli::VfsAccessAnswer::UserClass;
    struct Case {
        const char* user;
        const char* group;
        const char* path;
        Basis basis;
        Class userClass;
        // Each digit adds read 4, write 2 and delete 1. Carol's 5 of 750 is 4 + 1, read and
        // delete; the 2 of 762 lets others write but not read.
        bool read, write, remove;
        const char* mountPoint;
    };
    // The nearest line decides alone. At /pub/x the flag n refuses alice although / would inherit,
    // and /bad/f does not fall back to / either. Paths match by whole names, so /publish belongs
    // to / and not to /pub. A user called default is no owner of a line that says default.
    const std::vector<Case> cases = {
        {"alice", "staff", "/pub", Basis::MountPoint, Class::Owner, true, true, true, "/pub"},
        {"carol", "staff", "/pub", Basis::MountPoint, Class::SameGroup, true, false, true, "/pub"},
        {"dave", "other", "/pub", Basis::MountPoint, Class::Other, false, false, false, "/pub"},
        {"alice", "staff", "/pub/x", Basis::NotInherited, Class::Owner, false, false, false,
         "/pub"},
        {"bob", "guests", "/pub/in/deep", Basis::Inherited, Class::Owner, true, true, true,
         "/pub/in/"},
        {"x", "guests", "/pub/in", Basis::MountPoint, Class::SameGroup, true, true, false,
         "/pub/in/"},
        {"x", "", "/etc/..//pub/./in/f", Basis::Inherited, Class::Other, false, true, false,
         "/pub/in/"},
        {"default", "default", "/", Basis::MountPoint, Class::Other, true, false, false, "/"},
        {"x", "", "/publish", Basis::Inherited, Class::Other, true, false, false, "/"},
        {"alice", "staff", "/bad/f", Basis::Unreadable, Class::Owner, false, false, false, "/bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.path);
        const auto answer = cli::DecideAccess(lines, c.user, c.group, c.path);
        EXPECT_EQ(answer.basis, c.basis);
        EXPECT_EQ(answer.userClass, c.userClass);
        EXPECT_EQ(answer.granted.read, c.read);
        EXPECT_EQ(answer.granted.write, c.write);
        EXPECT_EQ(answer.granted.remove, c.remove);
        EXPECT_EQ(answer.mount.virtualPath, c.mountPoint);
    }
    LineList none;
    none.Append("/p|/pub|a|b|777|r");
    EXPECT_EQ(cli::DecideAccess(none, "a", "b", "/other").basis, Basis::NoMountLine);
    // A .. at the top stays at the top, . and empty names drop out, and the last .. takes c away:
    // /a, /a/b, /a/b/c, /a/b.
    EXPECT_EQ(cli::NormaliseVirtualPath("/../a/./b//c/.."), "/a/b");
}

TEST_F(Vfs, AccessExplainsItself) {
    folder.Write("s.vfs", root + "|/|alice|staff|754|r\r\n");
    const CliResult result = Run({"access", "bob", "/docs/a.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    // bob is in guests, so 754 gives him its third digit: 4, read only. No folder docs was made;
    // the path asked about need not exist.
    EXPECT_EQ(result.out,
              "bob at /docs/a.txt: read yes, write no, delete no\n"
              "  Decided by the mount line \u201C" +
                  root +
                  "|/|alice|staff|754|r\u201D (mount point /, "
                  "folder " +
                  root +
                  ").\n"
                  "  bob is neither the owner (alice) nor in the owner group (staff): the third "
                  "digit of 754 counts.\n"
                  "  The path lies below the mount point and inherits its permissions (inherit "
                  "flag r).\n");
    const CliResult json = Run({"access", "alice", "/", "--json"});
    EXPECT_NE(json.out.find("\"userClass\": \"owner\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"delete\": true"), std::string::npos);
    EXPECT_EQ(Run({"access", "zed", "/"}).status, 1);
    EXPECT_EQ(Run({"access", "bob", "relative"}).status, 2);
}

// The user is named as typed, byte for byte, also beside a user or a group whose name
// differs only in letter case, and with Big5 bytes that are no UTF-8.
TEST_F(Vfs, AccessNamesTheUserAsTyped) {
    const std::string big5 = "\xA4\xA4\xA4\xE5";
    // User user05 is in group USER05, while the mount line names the group user05. Only a
    // comparison of exact bytes puts this user in neither class; folding letter case would make it
    // the owner.
    folder.Write("s.user",
                 "User05:4::user05:1:0:0:0:0:0:0:0::default\r\n"
                 "user05:4::USER05:1:0:0:0:0:0:0:0::default\r\n" +
                     big5 + ":4::staff:1:0:0:0:0:0:0:0::default\r\n");
    folder.Write("s.vfs", root + "|/|User05|user05|750|r\r\n");
    CliResult result = Run({"access", "user05", "/x"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "user05 at /x: read no, write no, delete no");
    EXPECT_NE(result.out.find("\n  user05 is neither the owner (User05) nor in the owner group "
                              "(user05): the third digit of 750 counts.\n"),
              std::string::npos)
        << result.out;
    result = Run({"access", "User05", "/x"});
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "User05 at /x: read yes, write yes, delete yes");
    result = Run({"access", big5, "/x"});
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              big5 + " at /x: read no, write no, delete no");
    // USER05 is a group here but no user, and the users whose names differ in case do not stand in
    // for it.
    result = Run({"access", "USER05", "/x"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("there is no user USER05 in s.user"), std::string::npos)
        << result.err;
}

}  // namespace
}  // namespace ftpd::test
