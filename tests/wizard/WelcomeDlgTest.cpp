/*
 * Checks the wizard's welcome dialog and the choice of its work folder, using real widgets but
 * scripted message boxes and choosers. Each test prepares files in a temporary folder and queues
 * the chooser answers it needs before it triggers an action. It then compares the recorded
 * prompts, the paths stored in the shared state and the editor counters with what that action
 * should leave behind. The last two tests run SettleWorkFolder first, which can change the
 * process's current directory, and hand an origin to the dialog through the context, where it
 * decides the folder label's wording.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "GuiTest.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/WelcomeDlg.h"

namespace ftpd::test {
namespace {

using namespace WelcomeIds;

// Replaces both editors with stubs that only count, so a test can tell that an action got as far
// as opening an editor without a modal window blocking it.
class WelcomeDlgTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        views.setUserEditor([this](WizardContext&, QWidget*) { ++userEditorOpened; });
        views.setVfsEditor([this](WizardContext&, QWidget*) { ++vfsEditorOpened; });
    }
    // Both counters start at zero in every test, because GoogleTest builds a new fixture object
    // for each TEST_F.
    int userEditorOpened = 0;
    int vfsEditorOpened = 0;
};

TEST_F(WelcomeDlgTest, ShowsItsActionsWithExitAsDefault) {
    CWelcomeDlg welcome(*context);
    welcome.show();
    EXPECT_EQ(welcome.windowTitle(), "Welcome to the SORREL FTP SERVER configuration wizard");
    EXPECT_EQ(Text(&welcome, kDesign), "Design a FTP server");
    EXPECT_EQ(Text(&welcome, kEditUsers), "Edit User and Group file");
    EXPECT_EQ(Text(&welcome, kEditVfs), "Edit Virtual File System file");
    auto* exitButton = FindControl<QPushButton>(&welcome, kExit);
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(exitButton->text(), "Exit");
    // Being the default button means that Enter leaves the wizard rather than starting one of the
    // actions.
    EXPECT_TRUE(exitButton->isDefault());
    auto* picture = welcome.findChild<QLabel*>("IDB_149");
    ASSERT_NE(picture, nullptr);
    // A null pixmap would leave the label blank without any other error, so this is what shows
    // that the picture was loaded.
    EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(WelcomeDlgTest, ExitEscapeAndCloseBoxEndTheWelcomeScreen) {
    // Each way out needs a dialog of its own, since the one before is already closed: 0 presses
    // Exit, 1 sends Escape, 2 closes the window.
    for (const int how : {0, 1, 2}) {
        CWelcomeDlg welcome(*context);
        welcome.show();
        if (how == 0) Click(&welcome, kExit);
        if (how == 1) QTest::keyClick(&welcome, Qt::Key_Escape);
        if (how == 2) welcome.close();
        EXPECT_FALSE(welcome.isVisible()) << "case " << how;
    }
}

TEST_F(WelcomeDlgTest, AboutBoxOpensFromTheWelcomeScreen) {
    CWelcomeDlg welcome(*context);
    welcome.show();
    ModalScript script;
    // The step is queued before Run, because the click on the About button does not return while
    // the box is open. Pressing control 1 inside the step ends the box and lets the trigger
    // return.
    script.Then("IDD_100", [](QWidget* about) {
        EXPECT_EQ(about->windowTitle(), "About the SORREL FTP SERVER Wizard");
        EXPECT_NE(about->findChild<QLabel*>("IDC_STATIC_VERSION"), nullptr);
        Click(about, 1);
    });
    EXPECT_TRUE(script.Run([&] {
        QTest::mouseClick(welcome.findChild<QPushButton*>("AboutButton"), Qt::LeftButton);
    }));
}

TEST_F(WelcomeDlgTest, OneFileOfEachPatternOpensTheUserEditorAtOnce) {
    // Empty files are enough here: the search goes by name pattern, and the stub editor reads
    // nothing.
    Write(InFolder("site.user"), "");
    Write(InFolder("site.allow"), "");
    CWelcomeDlg welcome(*context);
    welcome.editUserAndGroup();
    EXPECT_EQ(userEditorOpened, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(state.userFilePath, InFolder("site.user").string());
    EXPECT_EQ(state.allowFilePath, InFolder("site.allow").string());
}

TEST_F(WelcomeDlgTest, TwoUserFilesAskWithMessage140AndStoreTheFirstMatch) {
    // Created in reverse name order, so that finding a.user stored shows that the names, not the
    // order of creation, decide which match is first.
    Write(InFolder("b.user"), "");
    Write(InFolder("a.user"), "");
    Write(InFolder("site.allow"), "");
    prompts.AnswerOpenFile(std::nullopt);
    CWelcomeDlg welcome(*context);
    welcome.editUserAndGroup();
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_TRUE(prompts.messages[0].caption.isEmpty());
    EXPECT_TRUE(prompts.messages[0].text.startsWith("setup can not find *.user in the current"));
    ASSERT_EQ(prompts.openRequests.size(), 1U);
    EXPECT_EQ(prompts.openRequests[0].filter, "user&group file|*.user|All files|*.*||");
    // Cancelled: the action ends, the first match stays stored, the allow file is not sought.
    EXPECT_EQ(userEditorOpened, 0);
    EXPECT_EQ(state.userFilePath, InFolder("a.user").string());
    EXPECT_TRUE(state.allowFilePath.empty());
}

// A name that fits only until the chooser's extension is added is refused, and the message
// names the path as it would have been stored.
TEST_F(WelcomeDlgTest, AChosenPathTooLongWithItsExtensionIsNamedWithIt) {
    // The slash and 250 letters make 251 bytes, within the limit of 255; adding ".user" makes 256,
    // one too many.
    const QString name = "/" + QString(250, 'a');
    // Only one answer is queued, so the refusal has to end the action: a second chooser would find
    // no answer and fail the test.
    prompts.AnswerOpenFile(name);
    CWelcomeDlg welcome(*context);
    welcome.editUserAndGroup();
    ASSERT_EQ(prompts.messages.size(), 2U);  // 140, then the refusal
    EXPECT_EQ(prompts.messages[1].caption, "ERROR");
    EXPECT_EQ(prompts.messages[1].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(prompts.messages[1].text.contains("\u201C" + name + ".user\u201D"))
        << prompts.messages[1].text.toStdString();
    EXPECT_EQ(userEditorOpened, 0);
    EXPECT_TRUE(state.userFilePath.empty());
}

// The one match in a folder whose path the server could not read is not taken: the refusal
// names it, and the chooser asks for another.
TEST_F(WelcomeDlgTest, AMatchTooLongForTheServerIsNamedAndTheChooserAsks) {
    // Each turn adds 61 bytes, a separator and 60 letters, until the folder's path alone exceeds
    // 255 bytes. The components stay short because file systems commonly limit a single name to
    // 255 bytes, while a whole path may be longer.
    std::filesystem::path deep = folder();
    while (deep.string().size() <= 255) deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    Write(deep / "site.user", "");
    // The lambda holds its own copy of the path, because the context is a fixture member and
    // outlives this local variable.
    context->currentDirectory = [deep] { return deep; };
    prompts.AnswerOpenFile(std::nullopt);
    CWelcomeDlg welcome(*context);
    welcome.editUserAndGroup();
    // The refusal stands alone: message 140, shown when there are no matches or several, does not
    // appear for a single match that is too long.
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].caption, "ERROR");
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(prompts.messages[0].text,
              "The path \u201C" + QString::fromStdString((deep / "site.user").string()) +
                  "\u201D is longer than 255 bytes; please choose a shorter one.");
    EXPECT_EQ(prompts.openRequests.size(), 1U);
    EXPECT_EQ(userEditorOpened, 0);
    EXPECT_TRUE(state.userFilePath.empty());
}

TEST_F(WelcomeDlgTest, CancellingTheAllowChooserOpensNothing) {
    Write(InFolder("site.user"), "");
    prompts.AnswerOpenFile(std::nullopt);
    CWelcomeDlg welcome(*context);
    welcome.editUserAndGroup();
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("setup can not find *.allow"));
    // The first chooser request is already the one for the allow file, which shows that the single
    // user file was taken without asking.
    EXPECT_EQ(prompts.openRequests[0].filter, "allowed IP definition file|*.allow|All files|*.*||");
    EXPECT_EQ(userEditorOpened, 0);
}

TEST_F(WelcomeDlgTest, NoVfsFileOpensTheChooserWithoutMessageAndAddsTheExtension) {
    Write(InFolder("site.user"), "");
    // The chosen file does not exist and has no extension; the path is stored as newfs.vfs all the
    // same.
    prompts.AnswerOpenFile(QString::fromStdString(InFolder("newfs").string()));
    CWelcomeDlg welcome(*context);
    welcome.editVirtualFiles();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(prompts.openRequests.size(), 1U);
    EXPECT_EQ(prompts.openRequests[0].filter,
              "virtual file system definition file|*.vfs|All files|*.*||");
    EXPECT_EQ(state.vfsFilePath, InFolder("newfs.vfs").string());
    // The user file is settled as well before this editor opens. No allow file exists here and
    // nothing asks for one, so this action does not need it.
    EXPECT_EQ(state.userFilePath, InFolder("site.user").string());
    EXPECT_EQ(vfsEditorOpened, 1);
}

// Started from the menu, the wizard's folder is the home folder: it moves to the folder of
// the FTP server the installed service starts, and always says where the files go.
TEST_F(WelcomeDlgTest, StartedOutsideTheServersFolderItWorksInTheServersFolder) {
    // Stands in for the root of the file system, under which the service's configuration is looked
    // up.
    const std::filesystem::path root = InFolder("root");
    const std::filesystem::path server = InFolder("opt server");
    const std::filesystem::path home = InFolder("home");
    for (const auto& folder : {root / "etc/taskkeeper", server, home})
        std::filesystem::create_directories(folder);
    // The lookup is a chain: the registry file names the ini file, the ini file holds the command
    // lines, and the folder of the server's command becomes the work folder.
    Write(root / "etc/taskkeeper/registry.reg",
          "Windows Registry Editor Version 5.00\r\n\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n\"INIPath\"=\"" +
              (root / "etc/ftpharborservice.ini").string() + "\"\r\n");
    // The first command is another program and must be passed over. The second is quoted because
    // its folder, "opt server", contains a space, and its -q argument must not end up in the path.
    Write(root / "etc/ftpharborservice.ini",
          "/usr/bin/true\r\n\"" + (server / "ftpharbor").string() + "\" -q\r\n");
    ASSERT_EQ(setenv("TASKKEEPER_ROOT", root.c_str(), 1), 0);
    // The home folder is empty, so no server files there can keep the wizard from moving.
    std::filesystem::current_path(home);
    const FolderOrigin origin = SettleWorkFolder(*context);
    // The variable belongs to the whole process and would otherwise steer the lookup in later
    // tests.
    unsetenv("TASKKEEPER_ROOT");
    EXPECT_EQ(origin, FolderOrigin::Service);
    EXPECT_EQ(std::filesystem::current_path(), server);

    // Set before the dialog is built, because the label explains the folder according to this
    // origin.
    context->folderOrigin = origin;
    CWelcomeDlg welcome(*context);
    welcome.show();
    auto* label = welcome.findChild<QLabel*>("FolderLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Files are read and written in " +
                                 QString::fromStdString(server.string()) +
                                 ", the folder of the FTP server the TaskKeeper service starts");

    // The user may choose another folder; the next design proposes its files there.
    prompts.AnswerFolder(QString::fromStdString(home.string()));
    auto* change = welcome.findChild<QPushButton*>("ChangeFolderButton");
    ASSERT_NE(change, nullptr);
    change->click();
    // value(0) yields an empty string when no folder chooser was opened, so the check fails
    // instead of reading past the end of the list.
    EXPECT_EQ(prompts.folderTitles.value(0), "Choose the FTP server's folder");
    EXPECT_EQ(std::filesystem::current_path(), home);
    // The whole text is compared, so the clause about the service must disappear once the user has
    // picked a folder.
    EXPECT_EQ(label->text(),
              "Files are read and written in " + QString::fromStdString(home.string()));
}

TEST_F(WelcomeDlgTest, AFolderWithServerFilesStaysAndNoServerIsSaidSo) {
    const std::filesystem::path empty = InFolder("empty");
    std::filesystem::create_directories(empty);
    // This root does not exist, so no service can be found and the folder's own content decides
    // each case.
    ASSERT_EQ(setenv("TASKKEEPER_ROOT", InFolder("no-root").c_str(), 1), 0);
    struct Case {
        const char* file;  // "" for none
        FolderOrigin origin;
    };
    for (const Case& c : {Case{"", FolderOrigin::NoServer}, Case{"main.ftpd", FolderOrigin::Here},
                          Case{"ftpharbor", FolderOrigin::Here}}) {
        // Recreating the folder removes the file of the previous case, so main.ftpd cannot decide
        // the result for ftpharbor. The process has to enter the folder again afterwards, because
        // its current directory was the deleted one.
        std::filesystem::remove_all(empty);
        std::filesystem::create_directories(empty);
        if (*c.file != '\0') Write(empty / c.file, "");
        std::filesystem::current_path(empty);
        EXPECT_EQ(SettleWorkFolder(*context), c.origin) << c.file;
        EXPECT_EQ(std::filesystem::current_path(), empty);
    }
    unsetenv("TASKKEEPER_ROOT");
    // The last case left ftpharbor in the folder, yet the label must report no server files: it
    // follows the origin in the context and does not look at the folder again.
    context->folderOrigin = FolderOrigin::NoServer;
    CWelcomeDlg welcome(*context);
    EXPECT_TRUE(
        welcome.findChild<QLabel*>("FolderLabel")
            ->text()
            .startsWith("This folder holds no FTP server files: files would be written in " +
                        QString::fromStdString(empty.string())));
}

}  // namespace
}  // namespace ftpd::test
