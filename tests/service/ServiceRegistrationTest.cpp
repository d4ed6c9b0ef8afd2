// `service -install` and `-uninstall` run for real against a root of their own, with
// systemctl --root doing the enabling offline.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ServiceHarness.h"

extern char** environ;

namespace ftpd::test {
namespace {

using ::testing::HasSubstr;

struct Outcome {
    ExitStatus status;
    std::string out;
    std::string err;
};

class Registration : public ::testing::Test {
protected:
    // Only etc is made, so -install has to create the systemd folders below it itself. The program
    // lies outside the root.
    void SetUp() override {
        fs::create_directories(root() / "etc");
        Place(folder_.path() / "bin");
    }

    fs::path root() const { return folder_.path() / "root"; }
    fs::path unit() const { return root() / "etc/systemd/system/TaskKeeper.service"; }
    // The link that enabling makes for WantedBy=multi-user.target.
    fs::path wants() const {
        return root() / "etc/systemd/system/multi-user.target.wants/TaskKeeper.service";
    }

    // Puts a copy of `service` into `folder`; later runs use it.
    void Place(const fs::path& folder) {
        fs::create_directories(folder);
        program_ = folder / "service";
        fs::copy_file(kServiceProgram, program_, fs::copy_options::overwrite_existing);
    }

    // Runs the program to its end and gives its status and both outputs. Variables passed in
    // `environment` take the place of inherited ones of the same name: passing "PATH=/x" leaves
    // out the test's own PATH.
    Outcome RunService(std::vector<std::string> arguments,
                       std::vector<std::string> environment = {}) {
        // Added before `replaced` is used, so an inherited TASKKEEPER_ROOT is dropped as well.
        environment.push_back("TASKKEEPER_ROOT=" + root().string());
        auto replaced = [&](const std::string& name) {
            // An inherited socket, as when the tests themselves run under systemd, must not reach
            // the program.
            if (name == "NOTIFY_SOCKET") return true;
            for (const std::string& v : environment) {
                if (v.substr(0, v.find('=')) == name) return true;
            }
            return false;
        };
        std::vector<std::string> variables;
        for (char** v = environ; *v != nullptr; ++v) {
            std::string text = *v;
            if (!replaced(text.substr(0, text.find('=')))) variables.push_back(text);
        }
        variables.insert(variables.end(), environment.begin(), environment.end());
        std::vector<char*> pointers;
        // The strings must not move any more, so this comes after the last insertion.
        for (std::string& v : variables) pointers.push_back(v.data());
        pointers.push_back(nullptr);

        fs::path out = folder_.path() / "out", err = folder_.path() / "err";
        // Files and not pipes: nobody reads while Reap waits, and a full pipe would block the
        // program for good.
        UniqueFd outFd(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        UniqueFd errFd(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        SpawnRequest request;
        request.arguments = {program_.string()};
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        request.environment = pointers.data();
        request.outputFd = outFd.get();
        request.errorFd = errFd.get();
        Outcome run;
        // Reap returns only after the program has ended, so both files are complete when they are
        // read.
        run.status = ChildProcess::Spawn(request).Reap();
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // The messages put paths in curly quotes (U+201C and U+201D), apart from the straight quotes
    // around the whole error text.
    std::string Quoted(const fs::path& path) { return "\u201C" + path.string() + "\u201D"; }

    TempFolder folder_;
    fs::path program_;
};

// The unit is compared as a whole, so every change to the generated text needs the same change
// here. `execStart` comes already quoted and escaped.
std::string ExpectedUnit(const std::string& execStart) {
    return "[Unit]\n"
           "Description=TaskKeeper\n"
           "Documentation=man:ftpd-tools-service(8)\n"
           "After=network-online.target\n"
           "Wants=network-online.target\n"
           "\n"
           "[Service]\n"
           "Type=notify\n"
           "ExecStart=" +
           execStart +
           "\n"
           "SyslogIdentifier=TaskKeeper\n"
           "TimeoutStartSec=30\n"
           "KillMode=mixed\n"
           "TimeoutStopSec=30\n"
           "Restart=no\n"
           "\n"
           "[Install]\n"
           "WantedBy=multi-user.target\n";
}

// systemd's own check of the unit, offline: it must load and find ExecStart executable.
void ExpectVerified(const fs::path& unit) {
    SpawnRequest request;
    // --man=no skips looking up the page named by Documentation=, which need not be installed on
    // the host running the tests.
    request.arguments = {"systemd-analyze", "verify", "--man=no", unit.string()};
    request.searchPath = true;
    ProgramRun run = RunProgram(request);
    EXPECT_TRUE(run.status.Success()) << run.output;
    // Other units of the host may draw remarks; none may concern ours.
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("TaskKeeper"))) << run.output;
}

TEST_F(Registration, InstallWritesAndEnablesTheUnitOnce) {
    Outcome first = RunService({"-install"});
    EXPECT_TRUE(first.status.Success());
    EXPECT_EQ(first.out, "Service installed successfully\n");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(ReadFile(unit()), ExpectedUnit("\"" + program_.string() + "\""));
    EXPECT_EQ(fs::status(unit()).permissions(), fs::perms(0644));
    // read_symlink compares the stored text. It has no root prefix, because the link must be right
    // once that root is the real "/".
    EXPECT_EQ(fs::read_symlink(wants()), "/etc/systemd/system/TaskKeeper.service");
    ExpectVerified(unit());

    // The other spelling also shows that a slash and capitals are accepted for a switch.
    Outcome second = RunService({"/INSTALL"});
    EXPECT_EQ(second.status.code, 1);
    EXPECT_EQ(second.out, "");
    // Already installed, and how to remove it.
    EXPECT_EQ(second.err,
              "Service \"TaskKeeper\" failed to install with error: \"The service TaskKeeper is "
              "already installed (the unit " +
                  Quoted(unit()) + " exists). To remove it, run as root: " +
                  Quoted(program_.string() + " -uninstall") + "\"\n");
    // The refused second run must leave the first unit as it was.
    EXPECT_EQ(ReadFile(unit()), ExpectedUnit("\"" + program_.string() + "\""));
}

TEST_F(Registration, UninstallDisablesAndRemoves) {
    ASSERT_TRUE(RunService({"-install", "-silent"}).status.Success());
    Outcome removed = RunService({"/UNINSTALL"});
    EXPECT_TRUE(removed.status.Success());
    EXPECT_EQ(removed.out, "Service uninstalled successfully\n");
    // symlink_status looks at the link itself. The wants link points to an absolute path outside
    // the test root, so a plain exists() would follow it and could report a leftover link as
    // absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(unit())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(wants())));

    Outcome again = RunService({"-uninstall"});
    EXPECT_EQ(again.status.code, 1);
    EXPECT_EQ(again.err, "Service \"TaskKeeper\" failed to uninstall with error: \"The unit " +
                             Quoted(unit()) + " does not exist\"\n");
}

TEST_F(Registration, SilentSuppressesOnlySuccess) {
    Outcome installed = RunService({"-install", "/Silent"});
    EXPECT_TRUE(installed.status.Success());
    EXPECT_EQ(installed.out + installed.err, "");
    // This fails because the unit from the first run is still there. The switch stands first here
    // and last above, so its position must not matter.
    Outcome failed = RunService({"-silent", "-install"});
    EXPECT_EQ(failed.status.code, 1);
    EXPECT_THAT(failed.err, HasSubstr("failed to install"));
    Outcome removed = RunService({"-uninstall", "-SILENT"});
    EXPECT_TRUE(removed.status.Success());
    EXPECT_EQ(removed.out + removed.err, "");
}

TEST_F(Registration, InstallWinsOverUninstall) {
    // -uninstall is given first, so a program that simply obeyed the first switch would fail here.
    Outcome run = RunService({"-uninstall", "-install"});
    EXPECT_TRUE(run.status.Success());
    EXPECT_EQ(run.out, "Service installed successfully\n");
    EXPECT_TRUE(fs::exists(unit()));
}

TEST_F(Registration, TwoDashesAreNoSwitch) {
    // The argument is not taken as a switch, so the program goes on to its normal start, which it
    // refuses outside systemd.
    Outcome run = RunService({"--install"});
    EXPECT_NE(run.status.code, 0);
    EXPECT_THAT(run.err, HasSubstr("can only be started by systemd"));
    EXPECT_FALSE(fs::exists(unit()));
}

// A folder with blanks and bytes systemd treats specially: the quoted ExecStart must still
// name exactly this program (systemd-analyze checks that it is executable).
TEST_F(Registration, ExecStartQuotesAnAwkwardFolder) {
    Place(folder_.path() / "Sorrel FTPD %n $HOME ;");
    ASSERT_TRUE(RunService({"-install"}).status.Success());
    // systemd expands % specifiers, and %n would become the unit name, so the percent sign is
    // doubled. $HOME stays as it is, because systemd does not substitute variables in the program
    // path, and inside the quotes the blanks and the semicolon are ordinary characters.
    EXPECT_EQ(ReadFile(unit()),
              ExpectedUnit("\"" + folder_.path().string() + "/Sorrel FTPD %%n $HOME ;/service\""));
    ExpectVerified(unit());
}

// systemd runs no program whose path holds a quote, a backslash or a control byte.
TEST_F(Registration, AFolderSystemdCannotRunIsRefused) {
    // In turn a double quote, an apostrophe, a backslash, a control byte and a byte sequence that
    // is not UTF-8. Each refusal leaves no unit, so the next round does not run into "already
    // installed".
    for (std::string name : {"say \"hi\"", "it's", "back\\slash", "tab\there", "latin\xe9"}) {
        SCOPED_TRACE(name);
        Place(folder_.path() / name);
        Outcome run = RunService({"-install"});
        EXPECT_EQ(run.status.code, 1);
        EXPECT_EQ(
            run.err,
            "Service \"TaskKeeper\" failed to install with error: \"systemd cannot run a program "
            "whose path holds quotes, backslashes, control characters or bytes that are not "
            "UTF-8: " +
                Quoted(program_) + "\"\n");
        EXPECT_FALSE(fs::exists(unit()));
    }
}

TEST_F(Registration, AFailedEnableLeavesNoUnit) {
    fs::path fakes = folder_.path() / "fakes";
    // A fake systemctl that fails after printing two lines. The expected message below holds only
    // the second, so the remark about the symlink must not hide the reason.
    WriteFile(fakes / "systemctl",
              "#!/bin/sh\necho 'Created symlink nowhere.' >&2\n"
              "echo 'Failed to enable unit: Access denied' >&2\nexit 1\n");
    // Without the execute permission the search through PATH would pass over the fake.
    fs::permissions(fakes / "systemctl", fs::perms(0755));
    const char* path = std::getenv("PATH");
    Outcome run = RunService({"-install"},
                             {"PATH=" + fakes.string() + ":" + (path ? path : "/usr/bin:/bin")});
    EXPECT_EQ(run.status.code, 1);
    EXPECT_EQ(run.err,
              "Service \"TaskKeeper\" failed to install with error: \"systemctl enable "
              "TaskKeeper.service failed: Failed to enable unit: Access denied\"\n");
    // A unit left behind would make the next -install fail as already installed.
    EXPECT_FALSE(fs::exists(unit()));
}

TEST_F(Registration, AUnitFolderThatCannotBeMadeIsReported) {
    // A plain file where a folder is needed makes the creation fail even for root, which missing
    // permissions would not.
    WriteFile(root() / "etc" / "systemd", "not a folder");
    Outcome run = RunService({"-install"});
    EXPECT_EQ(run.status.code, 1);
    // Only the start is compared; the rest of the message is left open.
    EXPECT_THAT(run.err, HasSubstr("failed to install with error: \"Cannot create the folder " +
                                   Quoted(root() / "etc/systemd/system")));
}

// A display that cannot be opened: the result goes to the console, nothing hangs.
TEST_F(Registration, UnreachableDisplayFallsBackToTheConsole) {
    // The QT_QPA_PLATFORM entry displaces an inherited one, such as "offscreen", with which Qt
    // would never try the display.
    Outcome run = RunService({"-install"}, {"DISPLAY=:987", "QT_QPA_PLATFORM="});
    EXPECT_TRUE(run.status.Success());
    EXPECT_EQ(run.out, "Service installed successfully\n");
}

}  // namespace
}  // namespace ftpd::test
