/*
 * Exercises the wizard's last page, which turns a design into files on disk. Open proposes file
 * paths and stores them in the state; the values may then be edited and given to Back, which
 * checks and stores them, or to Finish, which also writes. Finish works in steps with the
 * definition first, and a failed step ends it, so the tests look at which files exist as well as
 * at the outcome. The folder given to the model is where proposed names point and where the
 * start-up list is kept.
 */
#include "models/FinishModel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "NoticeChecks.h"
#include "TempFolder.h"

namespace ftpd {
namespace {

using namespace FinishIds;

class FinishModelTest : public ::testing::Test {
protected:
    std::string In(const std::string& name) const { return (folder / name).string(); }

    // The model is built from both members above it, so folder and state must stay declared before
    // it.
    test::TempFolder folder;
    WizardState state;
    FinishModel model{state, folder.path()};
};

// Gives the exact bytes of a definition for a design left at its defaults. Key order and CR LF
// line ends count, since the file is compared whole.
std::string DefinitionBytes(const std::string& vfs, const std::string& user,
                            const std::string& allow, const std::string& timeout = "600") {
    return "[FTPD]\r\nSERVER_NAME=SorrelFTPD32\r\nSERVER_IP=\r\nLISTEN_PORT=21\r\n"
           "ALLOW_ANON=1\r\nUSE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\nUSER_MAX=32\r\n"
           "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\nIPCHK=0\r\nIPCHK_DATA=0\r\n"
           "PASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\nVFSFILE=" +
           vfs + "\r\nUSRFILE=" + user + "\r\nIPFILE=" + allow +
           "\r\nUSE_DATAPORT_RANGE=0\r\nPORT_FROM=200\r\n"
           "PORT_TO=500\r\nTIMEOUT=" +
           timeout + "\r\n";
}

TEST_F(FinishModelTest, ProposesNamesOnlyForEmptyPathsAndStoresThem) {
    // Two paths are set beforehand and must come back unchanged. The two left empty are filled
    // with the server's name plus the extension of their kind, inside the model's folder.
    state.vfsFilePath = "/srv/chosen.vfs";
    state.userFilePath = In("default.user");
    const auto values = model.Open();
    EXPECT_EQ(values, (FinishValues{In("SorrelFTPD32.ftpd"), "/srv/chosen.vfs", In("default.user"),
                                    In("SorrelFTPD32.allow"), true}));
    EXPECT_EQ(state.definitionFilePath, In("SorrelFTPD32.ftpd"));
    EXPECT_EQ(state.allowFilePath, In("SorrelFTPD32.allow"));
}

TEST_F(FinishModelTest, ChoosersAddEachKindsExtensionAndConfirmAReplacedDefinition) {
    // The extension is added only to a name without one: "/srv/site" becomes "/srv/site.user",
    // while "/srv/site.txt" stays as typed.
    const struct {
        DataFileKind kind;
        std::string typed;
        std::string taken;
    } cases[] = {
        {DataFileKind::Definition, "/srv/site", "/srv/site.ftpd"},
        {DataFileKind::Vfs, "/srv/site", "/srv/site.vfs"},
        {DataFileKind::Users, "/srv/site", "/srv/site.user"},
        {DataFileKind::Allow, "/srv/site", "/srv/site.allow"},
        {DataFileKind::Users, "/srv/site.txt", "/srv/site.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(model.ChosenWithChooser(c.kind, c.typed), c.taken);

    // The proposed definition exists: Finish asks, unless the chooser asked already.
    const FinishValues values = model.Open();
    test::WriteBytes(values.definitionFilePath, "[FTPD]\r\n");
    EXPECT_TRUE(model.WouldReplaceProposedDefinition(values));
    // Choosing the same path for another kind of file does not count as having been asked; only a
    // choice made for the definition ends the question.
    model.ChosenWithChooser(DataFileKind::Vfs, values.definitionFilePath);
    EXPECT_TRUE(model.WouldReplaceProposedDefinition(values));
    model.ChosenWithChooser(DataFileKind::Definition, values.definitionFilePath);
    EXPECT_FALSE(model.WouldReplaceProposedDefinition(values));
}

TEST_F(FinishModelTest, FinishWithEmptyListsWritesDefinitionAndEmptyVfsAndTheStartupEntry) {
    const auto result = model.Finish(model.Open());
    EXPECT_TRUE(result.done);
    EXPECT_FALSE(test::FirstOf<FileError>(result));
    // Empty users and allow lists are reported but do not stop the page, so done is true beside
    // these two messages.
    EXPECT_EQ(test::MessagesOf<WizardMessage>(result.notices),
              (std::vector<std::optional<WizardMessage>>{WizardMessage::UserListEmpty,
                                                         WizardMessage::AllowListEmpty}));
    EXPECT_EQ(
        folder.Read("SorrelFTPD32.ftpd"),
        DefinitionBytes(In("SorrelFTPD32.vfs"), In("SorrelFTPD32.user"), In("SorrelFTPD32.allow")));
    // The three lists differ when empty: the vfs file is still written, with no bytes, while the
    // users and allow files are not created at all.
    EXPECT_TRUE(folder.Exists("SorrelFTPD32.vfs"));
    EXPECT_EQ(folder.Read("SorrelFTPD32.vfs"), "");
    EXPECT_FALSE(folder.Exists("SorrelFTPD32.user"));
    EXPECT_FALSE(folder.Exists("SorrelFTPD32.allow"));
    EXPECT_EQ(folder.Read("ftpharbor.startup"), "ftpdstart SorrelFTPD32.ftpd\r\n");

    // Finishing the same design again adds the entry once.
    EXPECT_TRUE(model.Finish(model.Open()).done);
    EXPECT_EQ(folder.Read("ftpharbor.startup"), "ftpdstart SorrelFTPD32.ftpd\r\n");
}

TEST_F(FinishModelTest, ListsWithLinesAreWrittenTheUsersFileForItsOwnerOnly) {
    state.userLines.Append("alice:2:pw:staff:1:0:0:0:0:0:0:0::default");
    state.allowLines.Append("alice@10.0.0.1");
    state.vfsLines.Append("/srv/ftp|/|default|default|754|r");
    auto values = model.Open();
    values.startWithServer = false;
    const auto result = model.Finish(values);
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.notices.empty());
    EXPECT_EQ(folder.Read("SorrelFTPD32.user"), "alice:2:pw:staff:1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_EQ(folder.Read("SorrelFTPD32.allow"), "alice@10.0.0.1\r\n");
    EXPECT_EQ(folder.Read("SorrelFTPD32.vfs"), "/srv/ftp|/|default|default|754|r\r\n");
    // The struct keyword is needed because a function named stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(stat(In("SorrelFTPD32.user").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others, as the records hold a password field.
    EXPECT_EQ(info.st_mode & 0777U, 0600U);
    EXPECT_FALSE(folder.Exists("ftpharbor.startup")) << "box clear: list untouched";
    EXPECT_EQ(state.definition.startWithServer, 0);
}

// A list read from a file whose line the reader split is never written back, so Finish
// refuses before writing anything at all.
TEST_F(FinishModelTest, AListHoldingTheHalvesOfALongLineStopsFinishBeforeAnyWrite) {
    // The record is 31 + 560 + 4 = 595 bytes, too long for the reader to take whole. It is the
    // second line of the file, hence the line number 2 expected below.
    const std::string record = "bob:2:pw:staff:1:0:0:0:0:0:0:0:" + std::string(560, 'n') + ":eng";
    const std::string users = "alice:2:pw:staff:1:0:0:0:0:0:0:0::default\r\n" + record + "\r\n";
    folder.Write("site.user", users);
    // The same file is read into each list in turn with the other two emptied, so the refusal has
    // to work whichever list holds the split line.
    for (LineList* list : {&state.userLines, &state.vfsLines, &state.allowLines}) {
        state.userLines.Clear();
        state.vfsLines.Clear();
        state.allowLines.Clear();
        ReadLineList(In("site.user"), *list);
        auto values = model.Open();
        // The users path is the very file that was read, so writing the list back would replace
        // the long record with its halves. The last check of the loop shows the bytes unchanged.
        values.userFilePath = In("site.user");
        const auto result = model.Finish(values);
        EXPECT_FALSE(result.done);
        EXPECT_FALSE(test::FirstOf<FileError>(result));
        ASSERT_TRUE(test::FirstOf<LongLine>(result));
        EXPECT_EQ(test::FirstOf<LongLine>(result)->file, In("site.user"));
        EXPECT_EQ(test::FirstOf<LongLine>(result)->lineNumber, 2u);
        // The length reported is that of the whole line without its CR LF, not of one half.
        EXPECT_EQ(test::FirstOf<LongLine>(result)->bytes, record.size());
        EXPECT_FALSE(folder.Exists("SorrelFTPD32.ftpd"));
        EXPECT_FALSE(folder.Exists("SorrelFTPD32.vfs"));
        EXPECT_FALSE(folder.Exists("ftpharbor.startup"));
        EXPECT_EQ(folder.Read("site.user"), users);
    }
}

TEST_F(FinishModelTest, AFailedWriteStopsThereNamesTheFileAndKeepsEarlierWrites) {
    auto values = model.Open();
    // The folder does not exist, so this write fails. It comes after the definition's, which is
    // why that file is present below, and before the steps that would report the empty lists.
    values.vfsFilePath = In("missing-folder/site.vfs");
    const auto result = model.Finish(values);
    EXPECT_FALSE(result.done);
    ASSERT_TRUE(test::FirstOf<FileError>(result));
    EXPECT_EQ(test::FirstOf<FileError>(result)->path(), folder / "missing-folder/site.vfs");
    EXPECT_FALSE(test::FirstOf<WizardMessage>(result)) << "later steps did not run";
    EXPECT_TRUE(folder.Exists("SorrelFTPD32.ftpd")) << "the earlier step's file stays";
    EXPECT_FALSE(folder.Exists("ftpharbor.startup"));
    EXPECT_EQ(state.vfsFilePath, In("missing-folder/site.vfs")) << "names stored before writing";
}

TEST_F(FinishModelTest, AnUnwritableDefinitionIsReportedInsteadOfIgnored) {
    auto values = model.Open();
    // The definition is the first file written, so a failure here must leave the vfs file
    // uncreated too.
    values.definitionFilePath = In("nowhere/site.ftpd");
    const auto result = model.Finish(values);
    ASSERT_TRUE(test::FirstOf<FileError>(result));
    EXPECT_EQ(test::FirstOf<FileError>(result)->path(), folder / "nowhere/site.ftpd");
    EXPECT_FALSE(folder.Exists("SorrelFTPD32.vfs"));
}

TEST_F(FinishModelTest, PathsLongerThanTheServerReadsAreRefusedBeforeAnythingIsStored) {
    auto values = model.Open();
    const FinishValues opened = values;
    values.vfsFilePath = "/srv/edited.vfs";
    // One slash and 255 letters make 256 bytes.
    values.allowFilePath = "/" + std::string(255, 'a');
    for (const bool finishing : {true, false}) {
        const auto problem = finishing ? test::FirstOf<FieldProblem>(model.Finish(values))
                                       : test::FirstOf<FieldProblem>(model.Back(values));
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->controlId, kAllowFile);
        EXPECT_EQ(problem->kind, FieldProblem::Kind::PathTooLong);
        // The edited vfs path is acceptable by itself, yet it must not be stored: the paths are
        // checked together before one of them reaches the state.
        EXPECT_EQ(state.vfsFilePath, opened.vfsFilePath);
    }
    EXPECT_FALSE(folder.Exists("SorrelFTPD32.ftpd"));
}

TEST_F(FinishModelTest, BackStoresTheNamesAndTheChoice) {
    auto values = model.Open();
    values.definitionFilePath = "/srv/main.ftpd";
    values.startWithServer = false;
    EXPECT_TRUE(model.Back(values).notices.empty());
    EXPECT_EQ(state.definitionFilePath, "/srv/main.ftpd");
    EXPECT_EQ(state.definition.startWithServer, 0);
    // Opening again returns what Back stored. The paths are no longer empty, so no names are
    // proposed over them, and the cleared start choice survives as well.
    EXPECT_EQ(model.Open(), values);
}

// Finish in many wizards at once, each with a design of its own: the start-up list ends
// with every entry.
TEST_F(FinishModelTest, ManyWizardsFinishingAtOnceKeepEveryStartupEntry) {
    constexpr int kWizards = 50;
    std::vector<pid_t> children;
    for (int i = 0; i < kWizards; ++i) {
        // Separate processes share no memory, so keeping the entries intact has to work through
        // the file itself.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WizardState own;
            // A name per child gives each its own definition and vfs file, leaving the start-up
            // list as the one file they all write.
            own.definition.serverName = "s" + std::to_string(i);
            FinishModel page(own, folder.path());
            ::_exit(page.Finish(page.Open()).done ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended normally, so that is tested
        // first; 0 then stands for a Finish that reported done.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string list = folder.Read("ftpharbor.startup");
    for (int i = 0; i < kWizards; ++i) {
        // The extension closes the name, so a search for s1 cannot be satisfied by the entry of
        // s10.
        const std::string entry = "ftpdstart s" + std::to_string(i) + ".ftpd\r\n";
        EXPECT_NE(list.find(entry), std::string::npos) << entry;
    }
}

}  // namespace
}  // namespace ftpd
