/*
 * Drives the virtual file system page of the setup wizard through real widgets and checks two
 * results: the move the page reports and the mount lines left in the shared state. The fixture
 * sets the root directory first, because the expected lines are built from it. Pages opened within
 * one test share that state, so a later page sees what an earlier one stored. The nested editor is
 * reached through a scripted dialog, whose steps are queued before the click that opens it.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "VfsGuiSupport.h"
#include "wizard/vfs/VfsIds.h"
#include "wizard/vfs/VfsIntroDlg.h"

namespace ftpd::test {
namespace {

using namespace VfsIntroIds;

class VfsIntroDlgTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        state.definition.rootDirectory = InFolder("ftp").string();
        std::filesystem::create_directories(InFolder("ftp"));
    }

    // Waits for activation because Qt reports a focus widget only for the active window, and the
    // Enter case depends on focus. The check is an EXPECT since ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<CVfsIntroDlg> Shown() {
        auto page = std::make_unique<CVfsIntroDlg>(*context, nullptr);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return page;
    }

    // For a root of /srv/ftp this gives "/srv/ftp|/|default|default|754|r".
    std::string DefaultLine() const {
        return state.definition.rootDirectory + "|/|default|default|754|r";
    }
};

TEST_F(VfsIntroDlgTest, ShowsItsTextsButtonsAndPicture) {
    CVfsIntroDlg page(*context, nullptr);
    page.show();
    EXPECT_EQ(page.objectName(), "IDD_136");
    EXPECT_EQ(page.windowTitle(), "server configuration wizard - virtual file system");
    EXPECT_EQ(
        page.findChild<QLabel*>("VfsIntroText")->text(),
        "     SORREL FTP SERVER has built in virtual file system that can mount multiple disk "
        "drives or directories in different drives into a single view of virtual file "
        "system , which can make your FTP server more organized and more secured .");
    EXPECT_TRUE(
        page.findChild<QLabel*>("VfsRootText")->text().startsWith("      Now you have set"));
    EXPECT_FALSE(page.findChild<QLabel*>("IDB_139")->pixmap().isNull());
    EXPECT_EQ(Text(&page, kSetup), "setup my virtual file system");
    EXPECT_EQ(Text(&page, kCancel), "Cancel");
    EXPECT_EQ(Text(&page, kBack), "Back");
    EXPECT_EQ(Text(&page, kNext), "Next");
    EXPECT_TRUE(FindControl<QPushButton>(&page, kNext)->isDefault());
    // Cancel, Back and Next from left to right: this page's own order.
    EXPECT_LT(Control(&page, kCancel)->x(), Control(&page, kBack)->x());
    EXPECT_LT(Control(&page, kBack)->x(), Control(&page, kNext)->x());
    for (int id : {kSetup, kCancel, kBack, kNext})
        EXPECT_FALSE(Control(&page, id)->accessibleName().isEmpty());
}

// Escape and the close box count as Next here, not as Cancel. The list is not reset between
// rounds, so rounds 1 to 3 start with the line from round 0 and must not add a second.
TEST_F(VfsIntroDlgTest, NextEnterEscapeAndCloseBoxAddTheDefaultRootOnce) {
    for (const int how : {0, 1, 2, 3}) {
        auto page = Shown();
        if (how == 0) Click(page.get(), kNext);
        if (how == 1) {
            // Enter must arrive with Next focused, or the round would not test that button.
            ASSERT_EQ(QApplication::focusWidget(), Control(page.get(), kNext));
            Key(page.get(), Qt::Key_Return);
        }
        if (how == 2) Key(page.get(), Qt::Key_Escape);
        if (how == 3) page->close();
        EXPECT_FALSE(page->isVisible()) << how;
        EXPECT_EQ(page->move(), PageMove::Next) << how;
        EXPECT_EQ(state.vfsLines.Lines(), std::vector<std::string>{DefaultLine()}) << how;
    }
}

TEST_F(VfsIntroDlgTest, BackAndCancelLeaveTheListAlone) {
    auto back = Shown();
    Click(back.get(), kBack);
    EXPECT_EQ(back->move(), PageMove::Back);
    auto cancel = Shown();
    Click(cancel.get(), kCancel);
    EXPECT_EQ(cancel->move(), PageMove::ExitProgram);
    // One check covers both pages, since they share the list.
    EXPECT_TRUE(state.vfsLines.empty());
}

TEST_F(VfsIntroDlgTest, TheEditorHandsItsListOverOnlyWhenConfirmed) {
    auto page = Shown();
    // The editor proposes 755 for the root, while the page's own default is 754, so the digits
    // show which of them supplied the line.
    const std::string editorRoot = state.definition.rootDirectory + "|/|default|default|755|r";
    ModalScript cancelled;
    cancelled.Then("IDD_132", [&](QWidget* editor) {
        EXPECT_EQ(MountLines(editor), std::vector<std::string>{editorRoot});
        Click(editor, VfsEditorIds::kCancel);
    });
    ASSERT_TRUE(cancelled.Run([&] { Click(page.get(), kSetup); }));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(state.vfsLines.empty());

    ModalScript confirmed;
    confirmed.Then("IDD_132", [&](QWidget* editor) { Click(editor, VfsEditorIds::kOk); });
    ASSERT_TRUE(confirmed.Run([&] { Click(page.get(), kSetup); }));
    EXPECT_EQ(state.vfsLines.Lines(), std::vector<std::string>{editorRoot});
    Click(page.get(), kNext);
    // Next keeps the confirmed 755 line and adds no 754 line beside it.
    EXPECT_EQ(state.vfsLines.Lines(), std::vector<std::string>{editorRoot});
}

}  // namespace
}  // namespace ftpd::test
