/*
 * Runs the installer model inside the test process on a temporary root and compares the outcome
 * and the files it leaves with the expected ones. An install test builds an InstallerSandbox,
 * which sets the root, then places the stub programs and passes the model a RecordingLauncher, so
 * no service host is really started. The outcome's kind and text, the list file, the registry file
 * and the recorded launches together show how far an install got. Tests that install more than
 * once share one sandbox, so there each step starts from the files left by the step before.
 */
#include "installer/InstallerModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "InstallerTestSupport.h"
#include "platform/CommandLine.h"
#include "platform/Journal.h"
#include "platform/ProgramList.h"
#include "platform/RegistryFile.h"

namespace ftpd::test {
namespace {

using ::testing::HasSubstr;
using Kind = InstallOutcome::Kind;

// Holds copies of what the model passed, so a test can look at it after a temporary model is gone.
struct Launch {
    fs::path program;
    std::vector<std::string> arguments;
    fs::path workingDirectory;
};

// Starts nothing: it notes the request and answers with `failure`. An empty answer means the
// program was started, other text is the reason it was not, so installs succeed unless a test sets
// it.
class RecordingLauncher : public ServiceLauncher {
public:
    std::string StartDetached(const fs::path& program, const std::vector<std::string>& arguments,
                              const fs::path& workingDirectory) override {
        // Recorded before the answer is given, so an attempt that fails still counts as a launch.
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
    // This path has no blanks, so it is stored without quotes, as a single line ended by CR LF.
    EXPECT_EQ(ReadFile(sandbox.listFile()), (sandbox.folder() / "ftpharbor").string() + "\r\n");
    EXPECT_EQ(ReadFile(sandbox.registryFile()),
              InstallerSandbox::Registry(sandbox.listFile().string()));
    // Asserted, because the lines below index the first launch.
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, sandbox.folder() / "service");
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{"-install"});
    // The closing slash matters: std::filesystem compares "/a/ftp/" and "/a/ftp" as different
    // paths.
    EXPECT_EQ(launcher.launches[0].workingDirectory, sandbox.folder().string() + "/");
}

TEST(InstallerModel, AFolderWithBlanksIsQuotedInTheList) {
    // The name has blanks and a three-byte UTF-8 character. The quotes must go round the whole
    // path, and the bytes must stay as they are.
    InstallerSandbox sandbox("Sorrel FTPD \xe4\xb8\xad");
    sandbox.PlaceService();
    sandbox.PlaceServer();
    RecordingLauncher launcher;
    EXPECT_EQ(InstallerModel(sandbox.folder(), launcher).Install().kind, Kind::Started);
    EXPECT_EQ(ReadFile(sandbox.listFile()),
              "\"" + (sandbox.folder() / "ftpharbor").string() + "\"\r\n");
}

// These outcomes end the program, unlike those in Failures. When both programs are missing, the
// service host is the one reported.
TEST(InstallerModel, MissingProgramsEndTheInstallBeforeAnythingIsWritten) {
    struct Case {
        bool service, server;
        bool serviceIsFolder;
        Kind kind;
        const char* text;
    };
    const std::vector<Case> cases = {
        {false, true, false, Kind::NoServiceHost, "No Sorrel TaskKeeper founded!"},
        {false, false, false, Kind::NoServiceHost,
         "No Sorrel TaskKeeper founded!"},  // checked first
        {false, true, true, Kind::NoServiceHost,
         "No Sorrel TaskKeeper founded!"},  // a folder is no file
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
    // Two old entries, so the test can tell replacing the whole list from adding to it or changing
    // only its first line.
    WriteFile(sandbox.listFile(), "/opt/old/program\r\n/opt/other\r\n");
    // The key, the value name and the value type all differ from what the installer writes into a
    // new registry. It must match both names without regard to case, or it would add a second key
    // or value.
    WriteFile(sandbox.registryFile(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TaskKeeper]\r\n"
              "\"inipath\"=dword:00000001\r\n\"Note\"=\"kept\"\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n@=\"x\"\r\n");
    RecordingLauncher launcher;
    EXPECT_EQ(InstallerModel(sandbox.folder(), launcher).Install().kind, Kind::Started);
    EXPECT_EQ(ReadFile(sandbox.listFile()), (sandbox.folder() / "ftpharbor").string() + "\r\n");
    // The value keeps its old spelling and its place before "Note", while its dword becomes a
    // string. The other key is untouched; the extra blank line at the end is there because each
    // key is written with one after it.
    EXPECT_EQ(ReadFile(sandbox.registryFile()),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TaskKeeper]\r\n"
              "\"inipath\"=\"" +
                  sandbox.listFile().string() +
                  "\"\r\n\"Note\"=\"kept\"\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n@=\"x\"\r\n\r\n");
}

TEST(InstallerModel, FilesAreNotLeftWritableByOthers) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    // With no umask, the files' modes are just what the installer asks for. The old mask is put
    // back before the first assertion, which could leave the test early.
    mode_t old = ::umask(0);
    RecordingLauncher launcher;
    InstallOutcome outcome = InstallerModel(sandbox.folder(), launcher).Install();
    ::umask(old);
    EXPECT_EQ(outcome.kind, Kind::Started);
    for (const fs::path& file : {sandbox.listFile(), sandbox.registryFile()}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // 022 is the write bit of group and others: 0644 & 022 is 0 and passes, while 0666 & 022
        // is 022 and fails.
        EXPECT_EQ(st.st_mode & 022, 0u) << file;
    }
}

// Failures: the text shown (with its full stop), and how far the install got. A failed
// install leaves the list file as it was.
TEST(InstallerModel, Failures) {
    struct Case {
        const char* name;
        void (*prepare)(InstallerSandbox&, RecordingLauncher&);
        // Left empty where the text is not compared here; FailureTextsNameWhatFailed checks the
        // damaged registry and the failed start.
        std::string text;
        bool listReplaced;
        bool launched;
    };
    const std::vector<Case> cases = {
        {"no Windows directory",
         [](InstallerSandbox& s, RecordingLauncher&) { fs::remove_all(s.root() / "etc"); },
         "File not found.", false, false},
        {"the list file is a folder",
         [](InstallerSandbox& s, RecordingLauncher&) {
             // A folder now stands where the file belongs, and its child "x" keeps it from being
             // removed as an empty one.
             fs::remove(s.listFile());
             fs::create_directories(s.listFile() / "x");
         },
         "File access denied.", false, false},
        {"the registry cannot be read",
         [](InstallerSandbox& s, RecordingLauncher&) {
             // A plain file takes the place of the registry's folder, so no path below it can be
             // opened.
             WriteFile(s.root() / "etc" / "taskkeeper", "a file");
         },
         "Invalid filename.", false, false},
        {"the registry cannot be written",
         [](InstallerSandbox& s, RecordingLauncher&) {
             fs::create_directories(s.registryFile().parent_path());
             // The link points into a folder that does not exist, so the file can neither be read
             // nor created through it. The list must still keep its old content.
             fs::create_symlink(s.root() / "missing" / "registry.reg", s.registryFile());
         },
         "Failed to set data for 'INIPath'", false, false},
        {"the registry file is damaged",
         [](InstallerSandbox& s, RecordingLauncher&) {
             WriteFile(s.registryFile(), "REGEDIT4\r\n[K\r\n");
         },
         "", false, false},
        {"the registry file is a FIFO",
         [](InstallerSandbox& s, RecordingLauncher&) {
             fs::create_directories(s.registryFile().parent_path());
             // A plain open for reading would wait for a writer that never comes, so this case
             // also shows that the install returns.
             ASSERT_EQ(::mkfifo(s.registryFile().c_str(), 0644), 0);
         },
         "", false, false},
        {"the service host does not start",
         [](InstallerSandbox&, RecordingLauncher& l) { l.failure = "Exec format error"; }, "", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallerSandbox sandbox;
        sandbox.PlaceService();
        sandbox.PlaceServer();
        // Written before `prepare` runs, because some cases then remove this file or put a folder
        // in its place.
        WriteFile(sandbox.listFile(), "/opt/old\r\n");
        RecordingLauncher launcher;
        c.prepare(sandbox, launcher);
        InstallOutcome outcome = InstallerModel(sandbox.folder(), launcher).Install();
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_FALSE(outcome.EndsProgram());
        if (!c.text.empty()) {
            EXPECT_EQ(outcome.text, c.text);
        }
        // A failed start comes after the files are written, so the new list stays. For the other
        // failures the old list must survive; the file type is tested because two cases leave no
        // regular file there to read.
        if (c.listReplaced) {
            EXPECT_EQ(ReadFile(sandbox.listFile()),
                      (sandbox.folder() / "ftpharbor").string() + "\r\n");
        } else if (fs::is_regular_file(sandbox.listFile())) {
            EXPECT_EQ(ReadFile(sandbox.listFile()), "/opt/old\r\n");
        }
        EXPECT_EQ(launcher.launches.size(), c.launched ? 1u : 0u);
    }
}

// The line written must come back, through the service host's own reading and splitting,
// as exactly the FTP server's path: a folder name with a control byte is refused, naming
// the folder, before anything is written.
TEST(InstallerModel, AFolderTheListCannotHoldIsRefused) {
    // Each name holds one control byte: Ctrl+Z, CR, LF or tab. CR ends an entry and Ctrl+Z ends
    // the list, so a path with either would come back cut.
    for (std::string name : {std::string("ftp\x1a"), std::string("ftp\rx"), std::string("ftp\nx"),
                             std::string("t\tab")}) {
        SCOPED_TRACE(name);
        InstallerSandbox sandbox(name);
        sandbox.PlaceService();
        sandbox.PlaceServer();
        RecordingLauncher launcher;
        InstallOutcome outcome = InstallerModel(sandbox.folder(), launcher).Install();
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_EQ(outcome.text, "Invalid filename.");
        // The folder as the journal would show it; the window puts it into words.
        EXPECT_EQ(outcome.unreadableFolder, EscapeControls(sandbox.folder().string() + "/"));
        EXPECT_FALSE(fs::exists(sandbox.listFile()));
        EXPECT_FALSE(fs::exists(sandbox.registryFile()));
        EXPECT_TRUE(launcher.launches.empty());
    }
    // Quotes, backslashes, blanks and non-ASCII bytes are written so that they read back.
    for (std::string name : {"say \"hi\" it's", "back\\slash $HOME", "latin\xe9 \xe4\xb8\xad"}) {
        SCOPED_TRACE(name);
        // The names are handled as bytes: \xe9 in the last one is not valid UTF-8 and must still
        // come back unchanged.
        InstallerSandbox sandbox(name);
        sandbox.PlaceService();
        sandbox.PlaceServer();
        RecordingLauncher launcher;
        EXPECT_EQ(InstallerModel(sandbox.folder(), launcher).Install().kind, Kind::Started);
        std::vector<std::string> entries = ParseProgramList(ReadFile(sandbox.listFile()));
        ASSERT_EQ(entries.size(), 1u);
        // The split gives an optional, so this fails as well when the line cannot be split at all.
        // One argument must come back, without the quoting.
        EXPECT_EQ(SplitCommandLine(entries[0]),
                  std::vector<std::string>{(sandbox.folder() / "ftpharbor").string()});
    }
}

// A registry value the reader accepts survives the installer's load, change and save in a
// form the service host still reads.
TEST(InstallerModel, KeepsAHexStringWithALineFeedReadable) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    // The bytes are UTF-16 with the low byte first: 61,00 is "a", 0a,00 a line feed, 62,00 "b" and
    // 00,00 the end. Written as a quoted string, the line feed would break the line in two, so the
    // value must stay in hex.
    const std::string note = "\"Note\"=hex(1):61,00,0a,00,62,00,00,00\r\n";
    WriteFile(sandbox.registryFile(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n" +
                  note);
    RecordingLauncher launcher;
    EXPECT_EQ(InstallerModel(sandbox.folder(), launcher).Install().kind, Kind::Started);
    std::string written = ReadFile(sandbox.registryFile());
    EXPECT_THAT(written, HasSubstr(note));
    RegistryFile reread = RegistryFile::Parse(written);
    EXPECT_EQ(reread.ReadString(kTaskKeeperKey, "Note").text, "a\nb");
    // The installer's own value must be readable from the same file, next to the kept one.
    EXPECT_EQ(reread.ReadString(kTaskKeeperKey, kIniPathValue).text, sandbox.listFile().string());
}

// Run as root, the service host refuses to start a program others can change: the
// installer says so (and still installs).
TEST(InstallerModel, WarnsWhenTheServiceHostWouldRefuseTheServer) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    RecordingLauncher launcher;
    EXPECT_FALSE(InstallerModel(sandbox.folder(), launcher).Install().untrusted);

    // Anyone who can write to the folder can replace the program in it, so the folder is named and
    // not the file. The warning is expected whichever user runs the test.
    ASSERT_EQ(::chmod(sandbox.folder().c_str(), 0777), 0);
    InstallOutcome open = InstallerModel(sandbox.folder(), launcher).Install();
    // The model itself does not refuse to install again over its own files; the warning does not
    // stop it either.
    EXPECT_EQ(open.kind, Kind::Started);
    ASSERT_TRUE(open.untrusted);
    EXPECT_EQ(open.untrusted->path, sandbox.folder());
    EXPECT_EQ(open.untrusted->why, UntrustedPart::Why::AllWritable);
    // Closed again, so that the next install has only the file's owner to report.
    ASSERT_EQ(::chmod(sandbox.folder().c_str(), 0755), 0);

    // Only root can give a file to another user, so other users skip this part.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((sandbox.folder() / "ftpharbor").c_str(), 65534, 0), 0);
        InstallOutcome foreign = InstallerModel(sandbox.folder(), launcher).Install();
        ASSERT_TRUE(foreign.untrusted);
        EXPECT_EQ(foreign.untrusted->path, sandbox.folder() / "ftpharbor");
        EXPECT_EQ(foreign.untrusted->why, UntrustedPart::Why::OtherOwner);
        EXPECT_EQ(foreign.untrusted->owner, 65534u);
    }
}

// One sandbox serves three failures in turn, each step removing or replacing the cause of the
// last. Deleting "etc" comes at the end, as it takes the list and the registry with it.
TEST(InstallerModel, FailureTextsNameWhatFailed) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    WriteFile(sandbox.registryFile(), "REGEDIT4\r\n[K\r\n");
    RecordingLauncher launcher;
    InstallOutcome damaged = InstallerModel(sandbox.folder(), launcher).Install();
    EXPECT_EQ(damaged.text,
              "The registry file \u201C" + sandbox.registryFile().string() +
                  "\u201D is damaged at line 2: a key line must end with \u201C]\u201D.");
    EXPECT_EQ(ReadFile(sandbox.registryFile()), "REGEDIT4\r\n[K\r\n");  // not overwritten

    fs::remove(sandbox.registryFile());
    launcher.failure = "Exec format error";
    InstallOutcome notStarted = InstallerModel(sandbox.folder(), launcher).Install();
    // The launcher's reason has no full stop; the model adds it when building the sentence.
    EXPECT_EQ(notStarted.text, "Cannot start \u201C" + (sandbox.folder() / "service").string() +
                                   "\u201D: Exec format error.");

    fs::remove_all(sandbox.root() / "etc");
    InstallOutcome noFolder = InstallerModel(sandbox.folder(), launcher).Install();
    // The path is looked for in `detail`: the text for this failure is just "File not found.", as
    // the Failures test shows.
    EXPECT_THAT(noFolder.detail, HasSubstr(sandbox.listFile().string()));
}

// A text ending in a letter or digit gets a full stop. One that ends in a quote mark or already
// has its stop is left alone, and an empty text stays empty.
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
