/*
 * Drives the users and groups page of the wizard the way a user would, on real files in a test
 * folder, with queued answers standing in for file choosers. Handlers given to a ModalScript run
 * while exec() or a click is blocked in a modal dialog, so checks inside them see the live page
 * and checks after Run see what it left behind. Answers must be queued before the step that asks
 * for them. Results are read from three places: the page's move(), the shared state, and the files
 * on disk.
 */
#include <gmock/gmock.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "UsersGuiSupport.h"
#include "models/BasicOptionsModel.h"
#include "models/FinishModel.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/users/UsersGroupsIntroDlg.h"
#include "wizard/users/UsersIds.h"
#include "wizard/vfs/VfsIds.h"

namespace ftpd::test {
namespace {

using namespace UsersGroupsIntroIds;

class UsersGroupsIntroDlgTest : public GuiTest {
protected:
    // Neither path set here has a file behind it, so a test that writes none starts with paths to
    // missing files.
    void SetUp() override {
        GuiTest::SetUp();
        // What the basic options page leaves behind.
        state.userFilePath = InFolder("default.user").string();
        state.allowFilePath = InFolder("default.allow").string();
    }
    // Gives the path as a QString so that it compares directly with the text of a control.
    QString Path(const std::string& name) const {
        return QString::fromStdString(InFolder(name).string());
    }
};

TEST_F(UsersGroupsIntroDlgTest, TheOneUsersFileIsUsedAndSetupOpensTheDialogOnIt) {
    // The name differs from the default.user set in SetUp, so seeing site.user in the box proves
    // that the folder was searched.
    Write(InFolder("site.user"), Crlf({"ann:2::staff:1:0:0:0:0:0:0:0::eng"}));
    Write(InFolder("site.allow"), "");
    CUsersGroupsIntroDlg page(*context);
    ModalScript script;
    script.Then("IDD_142", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "server configuration wizard - users and groups");
        EXPECT_EQ(Text(dialog, kPath), Path("site.user"));
        EXPECT_EQ(Control(dialog, kPath)->accessibleName(), "Now using:");
        EXPECT_FALSE(dialog->findChild<QLabel*>("IDB_139")->pixmap().isNull());
        // Setup opens a second modal dialog while this handler is still running, so it needs a
        // script of its own around the click.
        ModalScript manager;
        manager.Then("CUserManagerDlg", [&](QWidget* users) {
            EXPECT_EQ(users->windowTitle(), Path("site.user"));
            EXPECT_EQ(Entries(users, UserManagerIds::kUserBox), QStringList({"ann"}));
            SetText(users, UserManagerIds::kUserBox, "ben");
            Click(users, UserManagerIds::kAddUser);
            // ben has just been added, yet the allow line expected below names ann: adding a user
            // does not make the address go to the new one.
            SetText(users, UserManagerIds::kAddressBox, "10.1.");
            Click(users, UserManagerIds::kAddAddress);
            Click(users, UserManagerIds::kOk);
        });
        EXPECT_TRUE(manager.Run([&] { Click(dialog, kSetup); }));
        EXPECT_EQ(Text(dialog, kPath), Path("site.user"));
        Click(dialog, kNext);
    });
    EXPECT_TRUE(script.Run([&] { page.exec(); }));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(page.move(), PageMove::Next);
    EXPECT_EQ(state.allowFilePath, InFolder("site.allow").string());
    // Two lines: ann from the file and ben from the manager.
    EXPECT_EQ(state.userLines.size(), 2u);
    // The allow file began empty and no finishing page has run, so the manager's Ok or the page
    // itself must have written this line.
    EXPECT_EQ(Read(InFolder("site.allow")), "ann@10.1.\r\n");
}

TEST_F(UsersGroupsIntroDlgTest, NoUsersFileAsksWithMessage140AndCancelKeepsThePath) {
    // Stands for a cancelled chooser. It is queued before exec() because the page asks as soon as
    // it opens without a .user file.
    prompts.AnswerOpenFile(std::nullopt);
    CUsersGroupsIntroDlg page(*context);
    ModalScript script;
    script.Then("IDD_142", [&](QWidget* dialog) {
        EXPECT_EQ(Text(dialog, kPath), Path("default.user"));
        // The box still names a missing file here; the single message counted below shows that
        // Next adds no complaint about it.
        Click(dialog, kNext);
    });
    EXPECT_TRUE(script.Run([&] { page.exec(); }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].caption.isEmpty());
    EXPECT_TRUE(prompts.messages[0].text.startsWith("setup can not find *.user"));
    // Over the page it belongs to, not alone on the screen before the page is shown.
    EXPECT_EQ(prompts.messages[0].parentName, "IDD_142");
    EXPECT_TRUE(prompts.messages[0].parentVisible);
    EXPECT_EQ(prompts.openRequests.at(0).filter, "user&group file|*.user|All files|*.*||");
}

TEST_F(UsersGroupsIntroDlgTest, BrowseThenNextLoadsTheChosenFileAndSetupWithEmptyBoxUsesDefaults) {
    Write(InFolder("first.user"), Crlf({"old:2::g:1:0:0:0:0:0:0:0::"}));
    // Without the .user extension the search passes this file over, so it can be reached through
    // the browse button alone.
    Write(InFolder("elsewhere.txt"), Crlf({"new:2::g:1:0:0:0:0:0:0:0::"}));
    // Answers are used in order: this one goes to the browse button, the next to the chooser that
    // setup opens.
    prompts.AnswerOpenFile(Path("elsewhere.txt"));
    // "setup" with the box emptied: both files are looked for; no .allow file, and its
    // chooser cancelled.
    prompts.AnswerOpenFile(std::nullopt);
    CUsersGroupsIntroDlg page(*context);
    ModalScript script;
    script.Then("IDD_142", [&](QWidget* dialog) {
        Click(dialog, kBrowse);
        EXPECT_EQ(Text(dialog, kPath), Path("elsewhere.txt"));
        // The list is already loaded when the browse click returns, before Next is pressed.
        EXPECT_EQ(state.userLines.Lines(), std::vector<std::string>{"new:2::g:1:0:0:0:0:0:0:0::"});
        SetText(dialog, kPath, "");
        ModalScript manager;
        manager.Then("CUserManagerDlg", [&](QWidget* users) {
            EXPECT_EQ(users->windowTitle(), Path("first.user"));  // the one .user file found
            Key(users, Qt::Key_Escape);
        });
        EXPECT_TRUE(manager.Run([&] { Click(dialog, kSetup); }));
        EXPECT_EQ(Text(dialog, kPath), "");  // the box is not changed by "setup"
        // Setup has just worked on first.user, so putting the path back checks that Next goes by
        // the box and not by the file last edited.
        SetText(dialog, kPath, Path("elsewhere.txt"));
        Click(dialog, kNext);
    });
    EXPECT_TRUE(script.Run([&] { page.exec(); }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("setup can not find *.allow"));
    // The cancelled chooser leaves the allow path as SetUp made it.
    EXPECT_EQ(state.allowFilePath, InFolder("default.allow").string());
    EXPECT_EQ(state.userLines.Lines(), std::vector<std::string>{"new:2::g:1:0:0:0:0:0:0:0::"});
}

TEST_F(UsersGroupsIntroDlgTest, EscapeGoesBackAndCancelEndsTheProgram) {
    // An empty users file is enough to keep the page from asking for one when it opens.
    Write(InFolder("site.user"), "");
    for (const bool escape : {true, false}) {
        // Each pass needs a new page, since move() reports how that page was left.
        CUsersGroupsIntroDlg page(*context);
        ModalScript script;
        script.Then("IDD_142", [&](QWidget* dialog) {
            if (escape)
                Key(dialog, Qt::Key_Escape);
            else
                Click(dialog, kCancel);
        });
        EXPECT_TRUE(script.Run([&] { page.exec(); }));
        EXPECT_EQ(page.move(), escape ? PageMove::Back : PageMove::ExitProgram);
    }
}

TEST_F(UsersGroupsIntroDlgTest, AUsersFileThatCannotBeReadKeepsThePageOpen) {
    Write(InFolder("site.user"), "");
    // A folder with a .user name exists but cannot be read as a users file. Unlike a file with its
    // permission bits removed, it also fails when the tests run as root.
    std::filesystem::create_directory(InFolder("dir.user"));
    CUsersGroupsIntroDlg page(*context);
    ModalScript script;
    script.Then("IDD_142", [&](QWidget* dialog) {
        SetText(dialog, kPath, Path("dir.user"));
        Click(dialog, kNext);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "ERROR");
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(prompts.messages[0].text.contains(Path("dir.user")));
        // The failed Next left the modal loop running, so the page has to be closed here for
        // exec() to return.
        Click(dialog, kCancel);
    });
    EXPECT_TRUE(script.Run([&] { page.exec(); }));
}

// The whole road: the finishing page writes the users and allow files the dialog edited.
TEST_F(UsersGroupsIntroDlgTest, ADesignFromTheWelcomeScreenWritesRealUsersAndAllowFiles) {
    // Both files exist, so no chooser opens, and both are empty, so the lines checked at the end
    // come from the manager alone.
    Write(InFolder("site.user"), "");
    Write(InFolder("site.allow"), "");
    std::filesystem::create_directory(InFolder("root"));
    CWelcomeDlg welcome(*context);
    welcome.show();
    ModalScript script;
    // The handlers are listed in the order in which the wizard shows its pages; the click on id 1
    // moves on from a page.
    script.Then("IDD_102", [&](QWidget* dialog) {
        SetText(dialog, BasicOptionsIds::kRootDirectory, Path("root"));
        Click(dialog, 1);
    });
    script.Then("IDD_131", [&](QWidget* dialog) { Click(dialog, 1); });
    script.Then("IDD_142", [&](QWidget* dialog) {
        EXPECT_EQ(Text(dialog, kPath), Path("site.user"));
        ModalScript manager;
        manager.Then("CUserManagerDlg", [&](QWidget* users) {
            SetText(users, UserManagerIds::kUserBox, "alice");
            SetText(users, UserManagerIds::kPassword, "pw");
            Click(users, UserManagerIds::kAddUser);
            SetText(users, UserManagerIds::kAddressBox, "192.168.1.");
            Click(users, UserManagerIds::kAddAddress);
            Click(users, UserManagerIds::kOk);
        });
        EXPECT_TRUE(manager.Run([&] { Click(dialog, kSetup); }));
        Click(dialog, kNext);
    });
    script.Then("IDD_136", [&](QWidget* dialog) { Click(dialog, VfsIntroIds::kNext); });
    script.Then("IDD_135", [&](QWidget* dialog) {
        // The finishing page must show the paths found two pages earlier, as these are the files
        // it writes.
        EXPECT_EQ(Text(dialog, FinishIds::kUserFile), Path("site.user"));
        EXPECT_EQ(Text(dialog, FinishIds::kAllowFile), Path("site.allow"));
        // The files are written again at Finish: prove it by emptying them first.
        Write(InFolder("site.user"), "");
        Write(InFolder("site.allow"), "");
        Click(dialog, 1);
    });
    // The whole wizard runs inside this one click, so the files can be read as soon as Run
    // returns.
    EXPECT_TRUE(script.Run([&] { Click(&welcome, WelcomeIds::kDesign); }));
    EXPECT_TRUE(prompts.messages.empty());
    // Only the name and password were typed; the other fields are what a new user gets when
    // nothing else is set.
    EXPECT_EQ(Read(InFolder("site.user")), "alice:4:pw::1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_EQ(Read(InFolder("site.allow")), "alice@192.168.1.\r\n");
    EXPECT_TRUE(exitStatuses.empty());
}

}  // namespace
}  // namespace ftpd::test
