// ftpdconf user rename, where and delete: a user's name in the users, allow and virtual
// file system files of one server.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

constexpr const char* kUsers =
    "zoe:2:pw:web:1:0:0:0:0:0:0:0::default\r\n"
    "adam:3::web:1:0:0:0:0:0:0:0::default\r\n"
    "zoe2:3::ops:1:0:0:0:0:0:0:0::default\r\n";
// A bare address, another user whose name starts with zoe, a line without a line end.
constexpr const char* kAllow =
    "zoe@192.0.2.1\r\n140.141.41.\r\nzoe2@10.0.0.1\r\nadam@10.1.\r\n"
    "zoe@10.0.0.";
// The third field is the owner and the fourth the group. The last line also has zoe inside both of
// its paths, so a plain text replacement would show up as a changed path.
constexpr const char* kVfs =
    "/srv/pub|/pub|zoe|web|750|n\r\n/srv|/|adam|web|755|r\r\n"
    "/srv/zoe|/zoe|zoe|ops|700|r\r\n";

class Traces : public testing::Test {
protected:
    // One file of each kind lies in the folder, which lets a test leave out a file option and
    // still have that file found. A test that adds a second file of a kind has to say which one it
    // means.
    void SetUp() override {
        folder.Write("s.user", kUsers);
        folder.Write("s.allow", kAllow);
        folder.Write("s.vfs", kVfs);
    }
    // The list is taken by value, so putting "user" in front leaves the caller's copy alone; the
    // refusal test still reads its own args[2] after the call. The two empty braces stand for
    // standard input and extra environment variables.
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "user");
        return RunFtpdconf({args, folder.path(), {}, {}});
    }
    CliFolder folder;
};

TEST_F(Traces, WhereListsEveryLineThatNamesTheUserOrGroup) {
    // The files found alone in the folder, named in full.
    const std::string d = folder.path().string() + "/";
    CliResult result = Run({"where", "zoe"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, d + "s.user:1: zoe:2:pw:web:1:0:0:0:0:0:0:0::default\n" + d +
                              "s.allow:1: zoe@192.0.2.1\n" + d + "s.allow:5: zoe@10.0.0.\n" + d +
                              "s.vfs:1: /srv/pub|/pub|zoe|web|750|n\n" + d +
                              "s.vfs:3: /srv/zoe|/zoe|zoe|ops|700|r\n"
                              "user zoe: 2 allow entries, 2 mount points\n");

    // Files named on the command line are printed as they were given, without the folder in front.
    // The group summary counts members instead of allow entries.
    result = Run({"where", "web", "--group", "--users-file", "s.user", "--vfs-file", "s.vfs"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "s.user:1: zoe:2:pw:web:1:0:0:0:0:0:0:0::default\n"
              "s.user:2: adam:3::web:1:0:0:0:0:0:0:0::default\n"
              "s.vfs:1: /srv/pub|/pub|zoe|web|750|n\n"
              "s.vfs:2: /srv|/|adam|web|755|r\n"
              "group web: 2 members, 2 mount points\n");

    // The files of a definition; with no allow file, the user is told what was not seen.
    folder.MakeFolder("d");
    // IPFILE names a file that does not exist. The adam entry in s.allow must therefore not be
    // counted, and the summary below says 0 allow entries with status 0.
    folder.Write("d/main.ftpd", "[FTPD]\r\nVFSFILE=" + (folder / "s.vfs").string() +
                                    "\r\nUSRFILE=" + (folder / "s.user").string() +
                                    "\r\nIPFILE=" + (folder / "d/none.allow").string() + "\r\n");
    folder.Write("other.vfs", "");  // two *.vfs files: only the definition tells which
    result = Run({"where", "adam", "--definition-file", "d/main.ftpd"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("s.vfs:2: /srv|/|adam|web|755|r\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("user adam: 0 allow entries, 1 mount points\n"), std::string::npos);

    // An unknown user is an error with status 1, not an empty listing.
    result = Run({"where", "eve", "--users-file", "s.user"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("s.user has no user eve"), std::string::npos) << result.err;
}

TEST_F(Traces, RenameCarriesAllowEntriesAndMountPointsAlong) {
    // No allow file is named here, yet the two zoe entries of s.allow are expected to be renamed
    // too.
    const CliResult result =
        Run({"rename", "zoe", "zed", "--users-file", "s.user", "--vfs-file", "s.vfs"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "user zoe renamed to zed in s.user; 2 allow entries and 2 mount "
              "points carried along\n");
    // Only the name changes; order, other users, bare addresses and line ends stay.
    EXPECT_EQ(folder.Read("s.user"),
              "zed:2:pw:web:1:0:0:0:0:0:0:0::default\r\n"
              "adam:3::web:1:0:0:0:0:0:0:0::default\r\n"
              "zoe2:3::ops:1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_EQ(folder.Read("s.allow"),
              "zed@192.0.2.1\r\n140.141.41.\r\nzoe2@10.0.0.1\r\n"
              "adam@10.1.\r\nzed@10.0.0.");
    // Only the owner field changes; the paths /srv/zoe and /zoe keep the old name.
    EXPECT_EQ(folder.Read("s.vfs"),
              "/srv/pub|/pub|zed|web|750|n\r\n/srv|/|adam|web|755|r\r\n"
              "/srv/zoe|/zoe|zed|ops|700|r\r\n");
}

// A line too short to hold the owner field names nobody, not the empty name: renaming a
// record without a name leaves such mount lines whole and carries only a present, empty
// owner along.
TEST_F(Traces, AShortLineNamesNobody) {
    folder.Write("s.user", ":2::web:1:0:0:0:0:0:0:0::default\r\n");
    folder.Write("s.vfs", "/srv|/|default|default|754|r\r\n/srv/a|/short\r\nlonely\r\n"
                          "/srv/b|/b||web|700|r\r\n");
    CliResult result = Run({"where", "", "--users-file", "s.user", "--vfs-file", "s.vfs"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "s.user:1: :2::web:1:0:0:0:0:0:0:0::default\n"
              "s.vfs:4: /srv/b|/b||web|700|r\n"
              "user : 0 allow entries, 1 mount points\n");

    result = Run({"rename", "", "bob", "--users-file", "s.user", "--vfs-file", "s.vfs"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("s.vfs"), "/srv|/|default|default|754|r\r\n/srv/a|/short\r\nlonely\r\n"
                                    "/srv/b|/b|bob|web|700|r\r\n");
    EXPECT_EQ(folder.Read("s.user"), "bob:2::web:1:0:0:0:0:0:0:0::default\r\n");
}

TEST_F(Traces, RenameRefusesWithoutWritingAnything) {
    // The message is a fragment looked for in the error output, not the full text.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // 70 bytes is over the 63 that a name can hold, and the error has to mention that limit.
    const std::string longName(70, 'x');
    for (const Case& c : {
             Case{{"rename", "zoe", "adam"}, 1, "s.user has a user named adam already"},
             Case{{"rename", "eve", "eva"}, 1, "s.user has no user eve"},
             Case{{"rename", "zoe", "a:b"}, 1, ":"},
             Case{{"rename", "zoe", "a@b"}, 1, "@"},
             Case{{"rename", "zoe", longName}, 1, "63"},
             Case{{"rename", "zoe", "zoe"}, 2, "the same"},
         }) {
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[2];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Checking all three files after every case also means the next case starts from the same
        // contents.
        EXPECT_EQ(folder.Read("s.user"), kUsers);
        EXPECT_EQ(folder.Read("s.allow"), kAllow);
        EXPECT_EQ(folder.Read("s.vfs"), kVfs);
    }
}

// The users file is written last; when it cannot be, the files written before it are put
// back, so no file names a user the users file does not hold.
TEST_F(Traces, AFailedWritePutsTheEarlierFilesBack) {
    // The users file on a file system of its own, read-only: it can be read, not replaced.
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    folder.MakeFolder("ro");
    const std::filesystem::path disk = folder / "ro";
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
    // This has to come after the mount, which would otherwise hide the file, and before the
    // remount, after which it could not be written.
    folder.Write("ro/s.user", kUsers);
    // The outcome is only stored here: a failing ASSERT returns at once and would leave the file
    // system mounted.
    const bool readOnly =
        ::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    const CliResult result = Run({"rename", "zoe", "zed", "--users-file", "ro/s.user",
                                  "--allow-file", "s.allow", "--vfs-file", "s.vfs"});
    // Read before unmounting, since the file exists only on the mounted file system.
    const std::string users = folder.Read("ro/s.user");
    ::umount2(disk.c_str(), MNT_DETACH);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("ro/s.user"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Nothing was changed: the files written before were put back."),
              std::string::npos)
        << result.err;
    EXPECT_EQ(users, kUsers);
    EXPECT_EQ(folder.Read("s.allow"), kAllow);
    EXPECT_EQ(folder.Read("s.vfs"), kVfs);
}

TEST_F(Traces, DeleteCountsWhatStillNamesTheUserAndRemovesEntriesOnRequest) {
    const std::string d = folder.path().string() + "/";
    CliResult result = Run({"delete", "zoe", "--users-file", "s.user"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "user zoe deleted from s.user\n2 allow entries in " + d +
                              "s.allow still name zoe; --with-addresses removes them\n"
                              "2 mount points in " +
                              d + "s.vfs are still owned by zoe\n");
    EXPECT_EQ(folder.Read("s.allow"), kAllow);

    // This runs on what the first delete left: zoe is gone from s.user, but her allow entries are
    // still there.
    result = Run({"delete", "adam", "--with-addresses", "--users-file", "s.user", "--allow-file",
                  "s.allow", "--vfs-file", "s.vfs"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "user adam deleted from s.user\n1 allow entries removed from s.allow\n"
              "1 mount points in s.vfs are still owned by adam\n");
    // Only the adam entry goes. The entries of zoe stay, although she is no longer a user, and the
    // last line still has no line end.
    EXPECT_EQ(folder.Read("s.allow"),
              "zoe@192.0.2.1\r\n140.141.41.\r\nzoe2@10.0.0.1\r\nzoe@10.0.0.");
    EXPECT_EQ(folder.Read("s.user"), "zoe2:3::ops:1:0:0:0:0:0:0:0::default\r\n");
}

}  // namespace
}  // namespace ftpd::test
