// Pages 1, 2 and 5 built directly: controls, defaults, choosers, tooltips, keyboard.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GuiTest.h"
#include "formats/LineList.h"
#include "wizard/app/Tooltip.h"
#include "wizard/pages/BasicOptionsDlg.h"
#include "wizard/pages/FinishDlg.h"
#include "wizard/pages/MoreOptionsDlg.h"

namespace ftpd::test {
namespace {

using PagesGuiTest = GuiTest;

// Builds wizard pages directly on the fixture's context and works them through controls found by
// number, then checks what they show, what they leave in the shared state and which PageMove they
// end with. Pages are opened with show(), so the test keeps control and reads move() itself.
// Choosers get their answers from prompts, which also keeps the messages and requests for
// checking. An answer has to be queued before the click that asks for it.
TEST_F(PagesGuiTest, Page1OpensOnTheDefaultsWithSortedAddresses) {
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    EXPECT_EQ(page.windowTitle(), "server configuration wizard - basic options");
    // Page 1 offers no close box, unlike page 2, where closing the window counts as Back.
    EXPECT_FALSE(page.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Text(&page, 1002), "SorrelFTPD32");
    EXPECT_EQ(Text(&page, 1003), "21");
    for (const int box : {1001, 1011, 1013, 1014, 1016}) EXPECT_TRUE(IsChecked(&page, box)) << box;
    EXPECT_EQ(Text(&page, 1019), "16");
    EXPECT_EQ(Text(&page, 1020), "32");
    EXPECT_EQ(Text(&page, 1021), "2");
    auto* addresses = FindControl<QComboBox>(&page, 1031);
    // An assertion that ends the test, because the lines below go through this pointer and a null
    // one would bring down the whole test program.
    ASSERT_NE(addresses, nullptr);
    ASSERT_EQ(addresses->count(), 2);
    EXPECT_EQ(addresses->itemText(0), "10.0.0.2");
    EXPECT_EQ(addresses->itemText(1), "192.168.0.9");
    EXPECT_EQ(addresses->currentText(), "10.0.0.2");
    // Qt presses a dialog's default button when Return is struck in one of its fields; the
    // keyboard test below relies on it.
    EXPECT_TRUE(FindControl<QPushButton>(&page, 1)->isDefault());
    // A label without a picture returns a null pixmap, so this tells a loaded picture from a label
    // that is merely there.
    EXPECT_FALSE(page.findChild<QLabel*>("IDB_139")->pixmap().isNull());
}

TEST_F(PagesGuiTest, Page1EnterIsNextAndEscapeIsCancel) {
    // Return is expected to go on to the next page, and the wizard has an error for a root
    // directory that does not exist, so the page gets one that does.
    state.definition.rootDirectory = folder().string();
    {
        CBasicOptionsDlg page(*context, nullptr);
        page.show();
        // The focus is put in the name field so that Return has to reach the Next button from
        // there and does not simply press a focused button.
        Control(&page, 1002)->setFocus();
        Key(&page, Qt::Key_Return);
        EXPECT_EQ(page.move(), PageMove::Next);
    }
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    // The typed name must not reach the state: after Escape the definition still holds the name it
    // had when the page opened.
    SetText(&page, 1002, "Unsaved");
    Key(&page, Qt::Key_Escape);
    EXPECT_EQ(page.move(), PageMove::EndSequence);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(state.definition.serverName, "SorrelFTPD32");
}

TEST_F(PagesGuiTest, Page1OffersTheAboutBoxInItsWindowMenu) {
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    // Ends the test on an empty list, on which constFirst() below must not be called.
    ASSERT_EQ(page.actions().size(), 1);
    QAction* about = page.actions().constFirst();
    EXPECT_EQ(about->text(), "About SORREL FTP SERVER wizard(&A)...");
    // With this policy Qt builds the widget's context menu from its actions, so the one action
    // checked above is what the menu offers.
    EXPECT_EQ(page.contextMenuPolicy(), Qt::ActionsContextMenu);
    ModalScript script;
    // The step is queued before the action is triggered; it is for the box named IDD_100 and
    // clicks control 1 in it.
    script.Then("IDD_100", [](QWidget* box) { Click(box, 1); });
    EXPECT_TRUE(script.Run([&] { about->trigger(); }));
}

TEST_F(PagesGuiTest, Page1PortCheckShowsTheResultWithoutStoring) {
    std::vector<std::uint32_t> probed;
    // Replaces the real probe, so that the result does not depend on which ports are in use on the
    // machine. It calls 21 used and any other port free, and notes each port it was asked about,
    // in order.
    context->probePort = [&](std::uint32_t port) {
        probed.push_back(port);
        return port == 21 ? PortStatus::Used : PortStatus::Free;
    };
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    Click(&page, 1012);
    EXPECT_EQ(Text(&page, 1022), "Port USED");
    SetText(&page, 1003, "2121");
    Click(&page, 1012);
    EXPECT_EQ(Text(&page, 1022), "Port OK");
    EXPECT_EQ(probed, (std::vector<std::uint32_t>{21, 2121}));
    // The second check used the typed 2121, but the definition keeps 21: checking a port reads the
    // field and stores nothing.
    EXPECT_EQ(state.definition.listenPort, 21U);
    // This is not the port field, but 70000 in it makes the reading of the page fail before any
    // port is probed. So the list stays at two entries and the label keeps "Port OK" from port
    // 2121.
    SetText(&page, 1021, "70000");
    Click(&page, 1012);
    EXPECT_EQ(Text(&page, 1022), "Port OK") << "a failed read leaves the last result";
    EXPECT_EQ(probed.size(), 2U);
}

TEST_F(PagesGuiTest, Page1FolderChooserReplacesTheRootOnlyWhenConfirmed) {
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    // A text of its own in the field shows that a cancelled chooser neither empties nor replaces
    // it.
    SetText(&page, 1005, "/kept");
    prompts.AnswerFolder(std::nullopt);
    Click(&page, 1006);
    EXPECT_EQ(Text(&page, 1005), "/kept");
    // The space checks that the chosen path arrives whole.
    prompts.AnswerFolder(QStringLiteral("/srv/ftp root"));
    Click(&page, 1006);
    EXPECT_EQ(Text(&page, 1005), "/srv/ftp root");
    // Two titles: the chooser was really opened both times, the cancelled one included.
    EXPECT_EQ(prompts.folderTitles, QStringList({"Browse for local dir", "Browse for local dir"}));
}

// Whatever keeps a design from starting from a definition, page 1 says it in one plain box
// and keeps what it shows.
TEST_F(PagesGuiTest, Page1ShowsEachRefusedDefinitionInAPlainBox) {
    // A folder bearing the name of a users file cannot be read by any account, root included;
    // taking away a file's permissions would not stop root.
    std::filesystem::create_directories(InFolder("folder.user"));
    Write(InFolder("dir.ftpd"), "[FTPD]\r\nUSRFILE=" + InFolder("folder.user").string() + "\r\n");
    // 600 bytes are more than the 511 a line may have, so this definition fails through the users
    // file it names.
    Write(InFolder("long.user"), std::string(600, 'u') + "\r\n");
    Write(InFolder("long.ftpd"), "[FTPD]\r\nUSRFILE=" + InFolder("long.user").string() + "\r\n");
    Write(InFolder("none.ftpd"), "[Other]\r\n");
    const std::string files[] = {"dir.ftpd", "long.ftpd", "none.ftpd"};
    // Matched with the files by index. The third text begins with the file's own name, hence only
    // the opening quotation mark.
    const char* starts[] = {"Cannot read", "Line 1 of", "\u201C"};
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    // The three answers are queued at once, and each click in the loop uses up the next one.
    for (const std::string& file : files)
        prompts.AnswerOpenFile(QString::fromStdString(InFolder(file).string()));
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i]);
        Click(&page, BasicOptionsIds::kLoadDefinition);
        // Exactly one more message for each click; the test ends here otherwise, because the entry
        // is read right below.
        ASSERT_EQ(prompts.messages.size(), i + 1);
        EXPECT_EQ(prompts.messages[i].caption, "ERROR");
        EXPECT_EQ(prompts.messages[i].icon, QMessageBox::NoIcon);
        EXPECT_TRUE(prompts.messages[i].text.startsWith(QString::fromUtf8(starts[i])))
            << prompts.messages[i].text.toStdString();
        EXPECT_EQ(Text(&page, 1002), "SorrelFTPD32");
    }
    // None of the three files was taken as the source of the design.
    EXPECT_TRUE(state.designSource.empty());
}

TEST_F(PagesGuiTest, TooltipsSitOnTheNamedControlsAndShowOverInactiveWindows) {
    CBasicOptionsDlg page1(*context, nullptr);
    // The texts are on 1007 to 1010, which are not among the numbers in page 1's tab order below;
    // the name field, for example, is 1002.
    EXPECT_EQ(TooltipText(Control(&page1, 1007)),
              "please input the server name of your FTP server");
    EXPECT_EQ(TooltipText(Control(&page1, 1008)),
              "please input the listen PORT (1-65535) of the FTP server");
    EXPECT_EQ(TooltipText(Control(&page1, 1010)),
              "please enter the root path of your FTP server , you can setup your virtual "
              "file system later ");
    EXPECT_TRUE(TooltipText(Control(&page1, 1009)).startsWith("please choose the IP of your"));
    // Qt normally shows tooltips only in the active window; this attribute shows them in inactive
    // ones as well.
    EXPECT_TRUE(page1.testAttribute(Qt::WA_AlwaysShowToolTips));

    CMoreOptionsDlg page2(*context, nullptr);
    for (const int id : {1002, 1011, 1013, 1023, 1024})
        EXPECT_FALSE(TooltipText(Control(&page2, id)).isEmpty()) << id;
    EXPECT_EQ(TooltipText(Control(&page2, 1011)),
              "Do not check this option if your server has legal and illegal IPs at the same "
              "time ");
    EXPECT_TRUE(page2.testAttribute(Qt::WA_AlwaysShowToolTips));

    // "&" is shown as itself, not as a mnemonic or an entity.
    QWidget window;
    auto* label = new QLabel("x", &window);
    AttachTooltip(label, "user&group <b>");
    // The stored tooltip is rich text, so the ampersand and the angle brackets must be escaped or
    // Qt would read them as markup. TooltipText gives back the plain words, which is why the two
    // checks differ.
    EXPECT_TRUE(label->toolTip().contains("user&amp;group &lt;b&gt;"));
    EXPECT_EQ(TooltipText(label), "user&group <b>");
}

TEST_F(PagesGuiTest, Page1TabOrderFollowsReadingOrderAndBoxesCarryTheirLabels) {
    CBasicOptionsDlg page(*context, nullptr);
    page.show();
    // The order expected from the keyboard, by control number. It includes 1022, where the result
    // of the port check appears, and ends with the buttons 1 and 2.
    const int order[] = {1002, 1003, 1012, 1022, 1031, 1001, 1005, 1006, 1011,
                         1013, 1019, 1014, 1020, 1016, 1021, 1,    2};
    QWidget* widget = Control(&page, order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // The focus chain also holds widgets that Tab does not stop at, such as labels, so the
        // loop moves on at least once and then until one accepts Tab. Only the focus policy is
        // looked at: a disabled or hidden control would be counted here although Tab passes over
        // it.
        do widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(widget->objectName(), ControlName(order[i])) << "after " << order[i - 1];
    }
    // This is the name a screen reader gives the field. It repeats the label's words with their
    // colon, so rewording a label changes it too.
    EXPECT_EQ(Control(&page, 1002)->accessibleName(), "server name:");
    EXPECT_EQ(Control(&page, 1003)->accessibleName(), "server port:");
    EXPECT_EQ(Control(&page, 1031)->accessibleName(), "server IP:");
    EXPECT_EQ(Control(&page, 1005)->accessibleName(), "root directory:");
    EXPECT_EQ(Control(&page, 1019)->accessibleName(), "max anonymous connections");
}

TEST_F(PagesGuiTest, Page2RadioButtonsStoreWhenClickedAndCannotBeClearedAgain) {
    CMoreOptionsDlg page(*context, nullptr);
    page.show();
    // Neither button is ticked at first, so the mode checked below can only come from the click.
    EXPECT_FALSE(IsChecked(&page, 1023));
    EXPECT_FALSE(IsChecked(&page, 1024));
    EXPECT_TRUE(IsChecked(&page, 1001));
    EXPECT_EQ(Text(&page, 1005), "200");
    EXPECT_EQ(Text(&page, 1006), "500");
    Click(&page, 1024);
    // Stored by the click itself, while the page is still open: 1024 stands for mode 1 and 1023
    // for mode 2.
    EXPECT_EQ(state.definition.ipCheckMode, 1);
    Click(&page, 1024);
    EXPECT_TRUE(IsChecked(&page, 1024)) << "a click cannot clear it";
    Click(&page, 1023);
    EXPECT_FALSE(IsChecked(&page, 1024));
    EXPECT_EQ(state.definition.ipCheckMode, 2);
    page.close();  // the close box is Back
    EXPECT_EQ(page.move(), PageMove::Back);

    CMoreOptionsDlg reopened(*context, nullptr);
    // The new page gets its tick from the stored mode 2, not from the page that was closed.
    EXPECT_TRUE(IsChecked(&reopened, 1023));
}

TEST_F(PagesGuiTest, Page2RangeIsDroppedWhileUntickedAndCancelExits) {
    CMoreOptionsDlg page(*context, nullptr);
    page.show();
    // Box 1002 is left unticked. The typed 1000 and 2000 are therefore ignored on Next, and the
    // definition keeps 200, the value the page shows when it opens.
    SetText(&page, 1005, "1000");
    SetText(&page, 1006, "2000");
    Key(&page, Qt::Key_Return);
    EXPECT_EQ(page.move(), PageMove::Next);
    EXPECT_EQ(state.definition.portFrom, 200U);

    CMoreOptionsDlg second(*context, nullptr);
    second.show();
    // Cancel on this page ends the program, while Escape on page 1 gives EndSequence.
    Click(&second, 3);
    EXPECT_EQ(second.move(), PageMove::ExitProgram);
}

// A reversed passive range goes through as typed, after a warning.
TEST_F(PagesGuiTest, Page2WarnsOfAReversedRangeAndGoesOn) {
    CMoreOptionsDlg page(*context, nullptr);
    page.show();
    // Without this tick the range would be dropped and there would be nothing to warn about.
    SetChecked(&page, 1002, true);
    SetText(&page, 1005, "5000");
    SetText(&page, 1006, "4000");
    Click(&page, 1);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].caption, "WARNING");
    EXPECT_EQ(prompts.messages[0].text,
              "The first PASV port 5000 is above the last one 4000: the range holds no port.");
    EXPECT_EQ(page.move(), PageMove::Next);
    // The ends are stored as typed, 5000 and then 4000; they are not swapped.
    EXPECT_EQ(state.definition.portFrom, 5000U);
    EXPECT_EQ(state.definition.portTo, 4000U);
}

// A range holding page 1's listening port goes through too, after its warning.
TEST_F(PagesGuiTest, Page2WarnsOfARangeHoldingTheListeningPort) {
    // Set before the page is built. The usual port 21 lies outside 2000 to 2200, while 2121 lies
    // inside.
    state.definition.listenPort = 2121;
    CMoreOptionsDlg page(*context, nullptr);
    page.show();
    SetChecked(&page, 1002, true);
    SetText(&page, 1005, "2000");
    SetText(&page, 1006, "2200");
    Click(&page, 1);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].caption, "WARNING");
    EXPECT_EQ(prompts.messages[0].text,
              "The listening port 2121 lies inside the PASV port range 2000 to 2200, which the "
              "server keeps for data connections.");
    EXPECT_EQ(page.move(), PageMove::Next);
    EXPECT_EQ(state.definition.portTo, 2200U);
}

// Finish writes nothing when a list holds the pieces of a line too long to write back.
TEST_F(PagesGuiTest, Page5RefusesToSplitALongLineAndWritesNothing) {
    const std::string users = "a:2::g:1:0:0:0:0:0:0:0::\r\n" + std::string(600, 'x') + "\r\n";
    const auto usersFile = InFolder("site.user");
    {
        std::ofstream out(usersFile, std::ios::binary);
        out << users;
    }
    // The state now holds what the wizard has after reading the file. Writing that list back would
    // turn the one long line into several records, which is what Finish has to refuse.
    ReadLineList(usersFile, state.userLines);
    state.userFilePath = usersFile.string();
    CFinishDlg page(*context, nullptr);
    page.show();
    Click(&page, 1);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].caption, "ERROR");
    EXPECT_EQ(
        prompts.messages[0].text,
        QString::fromStdString("Line 2 of \u201C" + usersFile.string() +
                               "\u201D is 600 bytes long, more than the 511 bytes a line of this "
                               "file can hold. The file is not changed, so that the line is "
                               "not split. Please shorten it with a text editor first."));
    EXPECT_TRUE(page.isVisible());
    // Counts every entry of the folder, hidden ones too, so a definition written before the
    // refusal or a temporary file left behind would show.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()),
                            std::filesystem::directory_iterator()),
              1)
        << "only the users file";
}

TEST_F(PagesGuiTest, Page5ProposesTheNamesAndItsChoosersAskForEachType) {
    // A users file that is already named keeps its name. The other three are proposed from the
    // server name, so SorrelFTPD32 gives SorrelFTPD32.ftpd, .vfs and .allow in the same folder.
    state.userFilePath = InFolder("default.user").string();
    CFinishDlg page(*context, nullptr);
    page.show();
    EXPECT_EQ(Text(&page, 1002), QString::fromStdString(InFolder("SorrelFTPD32.ftpd").string()));
    EXPECT_EQ(Text(&page, 1003), QString::fromStdString(InFolder("SorrelFTPD32.vfs").string()));
    EXPECT_EQ(Text(&page, 1005), QString::fromStdString(InFolder("default.user").string()));
    EXPECT_EQ(Text(&page, 1008), QString::fromStdString(InFolder("SorrelFTPD32.allow").string()));
    EXPECT_TRUE(IsChecked(&page, 1001));

    // Queued in the order of the four clicks below. The second answer is a cancel, so the .vfs
    // field must keep its proposed name.
    prompts.AnswerSaveFile(QStringLiteral("/srv/new"));
    prompts.AnswerSaveFile(std::nullopt);
    prompts.AnswerSaveFile(QStringLiteral("/srv/people.user"));
    prompts.AnswerSaveFile(QStringLiteral("/srv/ok.allow"));
    Click(&page, 1006);
    Click(&page, 1007);
    Click(&page, 1012);
    Click(&page, 1013);
    // The chosen name had no extension, so the type's own one was added; the names given for the
    // other choosers already carry theirs.
    EXPECT_EQ(Text(&page, 1002), "/srv/new.ftpd");
    EXPECT_EQ(Text(&page, 1003), QString::fromStdString(InFolder("SorrelFTPD32.vfs").string()));
    EXPECT_EQ(Text(&page, 1005), "/srv/people.user");
    EXPECT_EQ(Text(&page, 1008), "/srv/ok.allow");
    // Four requests, as the cancelled chooser counts as well.
    ASSERT_EQ(prompts.saveRequests.size(), 4U);
    EXPECT_EQ(prompts.saveRequests[0].filter,
              "FTP server configuration file|*.ftpd|All files|*.*||");
    EXPECT_EQ(prompts.saveRequests[0].defaultSuffix, "ftpd");
    EXPECT_EQ(prompts.saveRequests[1].filter,
              "virtual file system definition file|*.vfs|All files|*.*||");
    EXPECT_EQ(prompts.saveRequests[2].filter, "user&group file|*.user|All files|*.*||");
    EXPECT_EQ(prompts.saveRequests[3].filter, "allowed IP definition file|*.allow|All files|*.*||");
    EXPECT_EQ(state.definitionFilePath, InFolder("SorrelFTPD32.ftpd").string())
        << "nothing stored until Finish or Back";

    Key(&page, Qt::Key_Escape);  // Back
    // On this page Escape stores the fields and goes back, whereas on page 1 it throws the typed
    // values away.
    EXPECT_EQ(page.move(), PageMove::Back);
    EXPECT_EQ(state.definitionFilePath, "/srv/new.ftpd");
    EXPECT_EQ(state.userFilePath, "/srv/people.user");
}

TEST_F(PagesGuiTest, Page5RefusesAPathLongerThanTheServerReads) {
    CFinishDlg page(*context, nullptr);
    page.show();
    // A slash and 300 letters make 301 bytes, above the limit of 255.
    SetText(&page, 1005, "/" + QString(300, 'u'));
    Click(&page, 1);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].caption, "ERROR");
    EXPECT_EQ(prompts.messages[0].text,
              "Users and groups configuration file: enter a path of no more than 255 bytes.");
    // The focus goes to the field at fault, so the user can correct it at once; the page stays
    // open and no file has been written.
    EXPECT_EQ(page.focusWidget(), Control(&page, 1005));
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

// The string table form is pairs of a description and a pattern, parted by bars and closed by two
// of them. Each pair becomes "description (pattern)", joined by two semicolons, and the closing
// bars add no empty filter. The pattern *.* becomes *, which also matches names without a dot. A
// plain TEST, since no page is needed.
TEST(QtNameFiltersTest, TheStringTablesFilterFormBecomesQtFilters) {
    EXPECT_EQ(QtNameFilters("user&group file|*.user|All files|*.*||"),
              "user&group file (*.user);;All files (*)");
}

}  // namespace
}  // namespace ftpd::test
