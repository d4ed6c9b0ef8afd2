// How a command that does not go through ends: every line it says on standard error, in
// order, and its exit status, where the refusal comes with more than one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

// Each case runs one command that must be refused and compares its standard error as a whole, so a
// missing, additional or reordered line fails.
TEST(FailureOutput, EveryLineInOrderAndTheStatus) {
    CliFolder folder;
    folder.Dir("root");
    folder.Dir("pub");
    folder.Dir("dir.user");
    const std::string root = (folder / "root").string();
    const std::string pub = (folder / "pub").string();
    // This path is not created; the refused mount depends on its absence.
    const std::string missing = (folder / "missing").string();
    folder.Write("s.user", "alice:2::staff:1:0:0:0:0:0:0:0::default\r\n");
    // /pub is mounted here already, so that the case adding /pub again collides with it.
    folder.Write("s.vfs", root + "|/|default|default|754|r\r\n" + pub +
                              "|/pub|alice|staff|754|r\r\n");
    // The states below name S.ftpd as their definition, so it has to be made first. ASSERT stops
    // the test here, as the apply cases would otherwise fail for another reason.
    ASSERT_EQ(folder.Run({"design", "--root-directory", root, "--server-name", "S",
                          "--users-file", "s.user", "--vfs-file", "S.vfs"})
                  .status,
              0);
    folder.Write("state.yaml",
                 "folder: .\n"
                 "definition: S.ftpd\n"
                 "users:\n"
                 "  entries:\n"
                 "    - name: \"a:b\"\n"
                 "      password: x\n");
    folder.Write("ip.yaml", "folder: .\ndefinition: S.ftpd\nsettings:\n  server_ip: \"1.2.3\"\n");

    struct Case {
        // A label for the trace of a failing case; it is not compared with anything.
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"a model's error, then what it stopped",
         {"design", "--root-directory", root, "--definition-file", "T.ftpd", "--mount",
          missing + "|/x"},
         1,
         "ftpdconf: ERROR: physical path " + missing +
             " does not exist\n"
             "ftpdconf: ERROR: --mount \u201C" +
             missing + "|/x\u201D was refused\n"},
        {"a file that cannot be read, then that the command cannot use it",
         {"user", "list", "--users-file", "dir.user"},
         1,
         "ftpdconf: ERROR: Cannot read \u201C" + std::string("dir.user") +
             "\u201D: Is a directory\n"
             "ftpdconf: ERROR: the users file cannot be used\n"},
        // The warnings of the owners left unsaid come before the error and are not shown:
        // a command that fails says only why.
        {"warnings before an error",
         {"vfs", "add", root, "/pub", "--vfs-file", "s.vfs", "--users-file", "s.user"},
         1,
         "ftpdconf: ERROR: virtual path /pub already exists in s.vfs: delete it first with "
         "\u201Cftpdconf vfs delete /pub\u201D, or change it with \u201Cftpdconf vfs update "
         "/pub\u201D\n"},
        {"a step of a state refused by its notice, then the line it comes from",
         {"apply", "state.yaml"},
         1,
         "ftpdconf: ERROR: The user name must not contain \u201C:\u201D: the file uses it to "
         "separate its fields.\n"
         "ftpdconf: ERROR: state.yaml:5: refused as told above; nothing was written\n"},
        {"a misuse in a step is the state file's failure, named by its key",
         {"apply", "ip.yaml"},
         1,
         "ftpdconf: ERROR: ip.yaml:4: server_ip: \u201C1.2.3\u201D is not an IPv4 address\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew before each case and after the design has run, so that it shows what this one
        // command did. A refused command must leave both files byte for byte as they were.
        const std::string before = folder.Read("s.user") + folder.Read("s.vfs");
        const CliResult result = RunFtpdconf({c.args, folder.path(), {}, {}});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        // Nothing may reach standard output, not even from a command that had begun its work
        // before it was refused.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(folder.Read("s.user") + folder.Read("s.vfs"), before);
    }
}

}  // namespace
}  // namespace ftpd::test
