#include "installer/InstallerModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "InstallerTestSupport.h"

namespace ftpd::test {
namespace {

using ::testing::HasSubstr;
using Kind = InstallOutcome::Kind;

struct Launch {
    fs::path program;
    std::vector<std::string> arguments;
    fs::path workingDirectory;
};

class RecordingLauncher : public ServiceLauncher {
public:
    std::string StartDetached(const fs::path& program, const std::vector<std::string>& arguments,
                              const fs::path& workingDirectory) override {
        launches.push_back({program, arguments, workingDirectory});
        return failure;
    }
    std::vector<Launch> launches;
    std::string failure;
};

TEST(InstallerModel, WritesTheListFileAndINIPathThenStartsTheServiceHost) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    RecordingLauncher launcher;
    InstallerModel model(sandbox.folder(), launcher);
    InstallOutcome outcome = model.Install();

    EXPECT_EQ(outcome.kind, Kind::Started);
    EXPECT_EQ(ReadFile(sandbox.listFile()), (sandbox.folder() / "ftpharbor").string() + "\r\n");
    EXPECT_EQ(ReadFile(sandbox.registryFile()), InstallerSandbox::Registry(sandbox.listFile().string()));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, sandbox.folder() / "service");
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{"-install"});
    EXPECT_EQ(launcher.launches[0].workingDirectory, sandbox.folder().string() + "/");
}

TEST(InstallerModel, AFolderWithBlanksIsQuotedInTheList) {
    InstallerSandbox sandbox("Sorrel FTPD \xe4\xb8\xad");
    sandbox.PlaceService();
    sandbox.PlaceServer();
    RecordingLauncher launcher;
    EXPECT_EQ(InstallerModel(sandbox.folder(), launcher).Install().kind, Kind::Started);
    EXPECT_EQ(ReadFile(sandbox.listFile()), "\"" + (sandbox.folder() / "ftpharbor").string() + "\"\r\n");
}

TEST(InstallerModel, MissingProgramsEndTheInstallBeforeAnythingIsWritten) {
    struct Case {
        bool service, server;
        bool serviceIsFolder;
        Kind kind;
        const char* text;
    };
    const std::vector<Case> cases = {
        {false, true, false, Kind::NoServiceHost, "No Sorrel TaskKeeper founded!"},
        {false, false, false, Kind::NoServiceHost, "No Sorrel TaskKeeper founded!"},  // checked first
        {false, true, true, Kind::NoServiceHost, "No Sorrel TaskKeeper founded!"},    // a folder is no file
        {true, false, false, Kind::NoServer, "No SorrelFTPD execution file founded!"},
    };
    for (const Case& c : cases) {
        InstallerSandbox sandbox;
        if (c.service) sandbox.PlaceService();
        if (c.serviceIsFolder) fs::create_directory(sandbox.folder() / "service");
        if (c.server) sandbox.PlaceServer();
        RecordingLauncher launcher;
        InstallOutcome outcome = InstallerModel(sandbox.folder(), launcher).Install();
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_TRUE(outcome.EndsProgram());
        EXPECT_FALSE(fs::exists(sandbox.listFile()));
        EXPECT_FALSE(fs::exists(sandbox.registryFile()));
        EXPECT_TRUE(launcher.launches.empty());
    }
}

TEST(InstallerModel, ReplacesTheListAndKeepsTheRestOfTheRegistry) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    WriteFile(sandbox.listFile(), "/opt/old/program\r\n/opt/other\r\n");
    WriteFile(sandbox.registryFile(), "Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TaskKeeper]\r\n"
                                      "\"inipath\"=dword:00000001\r\n\"Note\"=\"kept\"\r\n\r\n"
                                      "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n@=\"x\"\r\n");
    RecordingLauncher launcher;
    EXPECT_EQ(InstallerModel(sandbox.folder(), launcher).Install().kind, Kind::Started);
    EXPECT_EQ(ReadFile(sandbox.listFile()), (sandbox.folder() / "ftpharbor").string() + "\r\n");
    EXPECT_EQ(ReadFile(sandbox.registryFile()),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TaskKeeper]\r\n"
              "\"inipath\"=\"" + sandbox.listFile().string() + "\"\r\n\"Note\"=\"kept\"\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n@=\"x\"\r\n\r\n");
}

TEST(InstallerModel, FilesAreNotLeftWritableByOthers) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    mode_t old = ::umask(0);
    RecordingLauncher launcher;
    InstallOutcome outcome = InstallerModel(sandbox.folder(), launcher).Install();
    ::umask(old);
    EXPECT_EQ(outcome.kind, Kind::Started);
    for (const fs::path& file : {sandbox.listFile(), sandbox.registryFile()}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 022, 0u) << file;
    }
}

// Failures: the text shown (with its full stop), and how far the install got.
TEST(InstallerModel, Failures) {
    struct Case {
        const char* name;
        void (*prepare)(InstallerSandbox&, RecordingLauncher&);
        std::string text;
        bool listWritten;
        bool launched;
    };
    const std::vector<Case> cases = {
        {"no Windows directory", [](InstallerSandbox& s, RecordingLauncher&) { fs::remove_all(s.root() / "etc"); },
         "File not found.", false, false},
        {"the list file is a folder",
         [](InstallerSandbox& s, RecordingLauncher&) { fs::create_directories(s.listFile() / "x"); },
         "File access denied.", false, false},
        {"the registry cannot be read",
         [](InstallerSandbox& s, RecordingLauncher&) { WriteFile(s.root() / "etc" / "taskkeeper", "a file"); },
         "Invalid filename.", true, false},
        {"the registry cannot be written",
         [](InstallerSandbox& s, RecordingLauncher&) {
             fs::create_directories(s.registryFile().parent_path());
             fs::create_symlink(s.root() / "missing" / "registry.reg", s.registryFile());
         },
         "Failed to set data for 'INIPath'", true, false},
        {"the registry file is damaged",
         [](InstallerSandbox& s, RecordingLauncher&) { WriteFile(s.registryFile(), "REGEDIT4\r\n[K\r\n"); },
         "", true, false},
        {"the service host does not start",
         [](InstallerSandbox&, RecordingLauncher& l) { l.failure = "Exec format error"; }, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallerSandbox sandbox;
        sandbox.PlaceService();
        sandbox.PlaceServer();
        RecordingLauncher launcher;
        c.prepare(sandbox, launcher);
        InstallOutcome outcome = InstallerModel(sandbox.folder(), launcher).Install();
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_FALSE(outcome.EndsProgram());
        if (!c.text.empty()) {
            EXPECT_EQ(outcome.text, c.text);
        }
        EXPECT_EQ(fs::is_regular_file(sandbox.listFile()), c.listWritten);
        EXPECT_EQ(launcher.launches.size(), c.launched ? 1u : 0u);
    }
}

TEST(InstallerModel, FailureTextsNameWhatFailed) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    WriteFile(sandbox.registryFile(), "REGEDIT4\r\n[K\r\n");
    RecordingLauncher launcher;
    InstallOutcome damaged = InstallerModel(sandbox.folder(), launcher).Install();
    EXPECT_EQ(damaged.text, "The registry file \u201C" + sandbox.registryFile().string() +
                                "\u201D is damaged at line 2: a key line must end with \"]\"");
    EXPECT_EQ(ReadFile(sandbox.registryFile()), "REGEDIT4\r\n[K\r\n");  // not overwritten

    fs::remove(sandbox.registryFile());
    launcher.failure = "Exec format error";
    InstallOutcome notStarted = InstallerModel(sandbox.folder(), launcher).Install();
    EXPECT_EQ(notStarted.text,
              "Cannot start \u201C" + (sandbox.folder() / "service").string() + "\u201D: Exec format error.");

    fs::remove_all(sandbox.root() / "etc");
    InstallOutcome noFolder = InstallerModel(sandbox.folder(), launcher).Install();
    EXPECT_THAT(noFolder.detail, HasSubstr(sandbox.listFile().string()));
}

TEST(InstallerModel, FullStopRule) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"File access denied", "File access denied."},
        {"I/O error 5", "I/O error 5."},
        {"Failed to set data for 'INIPath'", "Failed to set data for 'INIPath'"},
        {"ends in \"quotes\"", "ends in \"quotes\""},
        {"already.", "already."},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(WithFullStop(text), shown);
}

}  // namespace
}  // namespace ftpd::test
