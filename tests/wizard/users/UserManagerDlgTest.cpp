/*
 * Drives the user manager dialog through its controls and compares the outcome with the exact
 * bytes of the *.user and *.allow files, the recorded messages, the focus and the wizard state.
 * Both file paths must be in the state, and any content on disk, before the dialog is built,
 * because it shows what it read as soon as it opens. Shown gives a test an active dialog; the
 * first test reaches the dialog through the welcome screen instead. Refused input is checked twice
 * over: the message has to explain it, and the files have to keep their bytes.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "UsersGuiSupport.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/users/UserManagerDlg.h"
#include "wizard/users/UsersIds.h"

namespace ftpd::test {
namespace {

using namespace UserManagerIds;

// The fields in order are name, level, password, group, account allowed, download limit, upload
// limit, ratio, highest number of logins, IP checking disabled, downloaded, uploaded, note and
// language. Here level 2 is "normal", the download limit is 50, and the upload limit of 0 means
// that this limit is off.
const std::string kAlice = "alice:2:secret:staff:1:50:0:3:2:0:1200:400:night shift:eng";
// The contrast to alice: level 3 is "guest", password and note are empty, all four limits are 0,
// and the 1 in the tenth field turns IP checking off.
const std::string kBob = "bob:3::guests:1:0:0:0:0:1:0:0::default";

class UserManagerDlgTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Only the names are set. A test that writes no files opens the dialog on files that do
        // not exist yet.
        state.userFilePath = InFolder("site.user").string();
        state.allowFilePath = InFolder("site.allow").string();
    }

    // A dialog shown and active, so that focus and keys behave as for the user.
    std::unique_ptr<CUserManagerDlg> Shown() {
        auto dialog = std::make_unique<CUserManagerDlg>(*context);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static void Trigger(const QWidget* dialog, int commandId) {
        // The action is found by the object name made from its command id and run without opening
        // the menu. A failing ASSERT leaves only this helper, not the test that called it.
        auto* action = dialog->findChild<QAction*>(ControlName(commandId));
        ASSERT_NE(action, nullptr) << commandId;
        action->trigger();
    }
};

TEST_F(UserManagerDlgTest, WelcomeScreenOpensTheDialogOnTheFilesItFound) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    // An address with a name before the @ belongs to that user, and a bare one is shown for both
    // users. So alice sees two addresses and bob only 140.141.41.
    Write(InFolder("site.allow"), Crlf({"alice@192.52.62.", "140.141.41."}));
    CWelcomeDlg welcome(*context);
    welcome.show();
    ModalScript script;
    script.Then("CUserManagerDlg", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("site.user").string());
        EXPECT_EQ(Entries(dialog, kUserBox), QStringList({"alice", "bob"}));
        EXPECT_EQ(Text(dialog, kUserBox), "alice");
        EXPECT_EQ(Text(dialog, kPassword), "secret");
        EXPECT_EQ(Text(dialog, kGroupBox), "staff");
        EXPECT_EQ(Text(dialog, kLevel), "normal");
        EXPECT_EQ(Text(dialog, kLanguage), "eng-english");
        EXPECT_EQ(Spin(dialog, kDownloadLimit)->Text(), "50");
        EXPECT_FALSE(Spin(dialog, kUploadLimit)->isEnabled());
        EXPECT_EQ(Text(dialog, kDownloaded), "1200");
        // The expected order is that of the text, not of the file, where 192.52.62. stands first.
        EXPECT_EQ(Entries(dialog, kAddressBox), QStringList({"140.141.41.", "192.52.62."}));

        Choose(dialog, kUserBox, "bob");
        EXPECT_EQ(Text(dialog, kGroupBox), "guests");
        EXPECT_EQ(Text(dialog, kLevel), "guest");
        EXPECT_TRUE(IsChecked(dialog, kIpCheckingDisabled));
        EXPECT_EQ(Entries(dialog, kAddressBox), QStringList({"140.141.41."}));

        // The new name and password are typed over bob's values, and everything else on screen
        // goes into the new line. That is why carol is expected with bob's level 3, the group
        // guests and the 1 for disabled IP checking.
        SetText(dialog, kUserBox, "carol");
        SetText(dialog, kPassword, "pw");
        Click(dialog, kAddUser);
        EXPECT_EQ(Entries(dialog, kUserBox), QStringList({"alice", "bob", "carol"}));
        EXPECT_EQ(Text(dialog, kUserBox), "alice");  // the first user is shown after a change
        Click(dialog, kOk);
    });
    // This click returns only after the script's last step has closed the dialog with OK, so the
    // file and the state can be compared right after it.
    EXPECT_TRUE(script.Run([&] { Click(&welcome, WelcomeIds::kEditUsers); }));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_THAT(Read(InFolder("site.user")),
                ::testing::HasSubstr("carol:3:pw:guests:1:0:0:0:0:1:0:0::default\r\n"));
    // The lines held in the state must follow the file, so both are checked for the same new line.
    EXPECT_TRUE(state.userLines.Contains("carol:3:pw:guests:1:0:0:0:0:1:0:0::default"));
}

TEST_F(UserManagerDlgTest, ControlsCarryTheirIdsNamesTipsAndReadingOrder) {
    CUserManagerDlg dialog(*context);
    // This array is also the expected tab order further down. A control added to the dialog
    // belongs at its reading position here, not simply at the end.
    const int ids[] = {
        kUserBox,         kPassword,      kAddUser,       kGroupBox,           kNote,
        kDelUser,         kLevel,         kLanguage,      kUpdateUser,         kAccountAllowed,
        kDownloadLimitOn, kDownloadLimit, kUploadLimitOn, kUploadLimit,        kRatioOn,
        kRatio,           kMaxLoginsOn,   kMaxLogins,     kIpCheckingDisabled, kUploaded,
        kDownloaded,      kAddressBox,    kAddAddress,    kDelAddress,         kOk};
    for (int id : ids) {
        QWidget* control = Control(&dialog, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << id;
    }
    EXPECT_EQ(Control(&dialog, kUserBox)->accessibleName(), "Name:");
    EXPECT_EQ(Control(&dialog, kDownloadLimit)->accessibleName(), "DL speed limit");

    // Tab goes through the controls in reading order.
    QStringList order;
    QWidget* widget = Control(&dialog, kUserBox);
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        order << widget->objectName();
        // The focus chain is a ring that also holds helper widgets, such as the line edits inside
        // combo boxes, and widgets that take no focus. Both kinds are skipped, so that only the
        // dialog's own controls are compared.
        do {
            widget = widget->nextInFocusChain();
        } while (widget->objectName().isEmpty() || !widget->objectName().startsWith("IDC_") ||
                 widget->focusPolicy() == Qt::NoFocus);
    }
    QStringList expected;
    for (int id : ids) expected << ControlName(id);
    EXPECT_EQ(order, expected);

    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&dialog, kPassword))->echoMode(),
              QLineEdit::Password);
    EXPECT_EQ(Entries(&dialog, kLevel), QStringList({"root", "super", "normal", "guest"}));
    EXPECT_EQ(Entries(&dialog, kLanguage),
              QStringList({"default", "eng-english", "cht-chinese", "jpn-japanese"}));
    // The range binds the arrows only. A typed number may lie outside it, as the next test shows
    // with 6000.
    for (int id : {kDownloadLimit, kUploadLimit}) {
        EXPECT_EQ(Spin(&dialog, id)->Minimum(), 1u);
        EXPECT_EQ(Spin(&dialog, id)->Maximum(), 5000u);
    }
    EXPECT_TRUE(TooltipText(Control(&dialog, kLevelLabel)).startsWith("user's level , choose"));
    EXPECT_EQ(TooltipText(Control(&dialog, kNoteLabel)), "this can be empty");
    EXPECT_TRUE(TooltipText(Control(&dialog, kAllowLabel)).startsWith("the IP or IP range"));
    EXPECT_TRUE(TooltipText(Control(&dialog, kRatio)).startsWith("if you set the ratio to 1:3"));
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_AlwaysShowToolTips));

    QStringList menu;
    for (int id : {kOpen, kNew, kSave, kSaveAs})
        menu << dialog.findChild<QAction*>(ControlName(id))->text();
    EXPECT_EQ(menu, QStringList({"Open (&O)", "New (&N)", "Save (&S)", "Save as ..(&A)"}));
    EXPECT_EQ(dialog.findChild<QMenuBar*>()->actions().at(0)->text(), "File (&F)");
}

TEST_F(UserManagerDlgTest, TypedValuesAreWrittenAndNumberBoxesTakeAnyUnsignedValue) {
    auto dialog = Shown();
    EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("site.user").string());
    EXPECT_TRUE(IsChecked(dialog.get(), kAccountAllowed));
    EXPECT_EQ(Text(dialog.get(), kLanguage), "default");
    // No users file exists, so no user is shown and no level is chosen; -1 is Qt's index for no
    // current entry.
    EXPECT_EQ(Combo(dialog.get(), kLevel)->currentIndex(), -1);

    SetText(dialog.get(), kUserBox, "dora");
    SetText(dialog.get(), kPassword, "s3cret");
    SetText(dialog.get(), kGroupBox, "staff");
    SetText(dialog.get(), kNote, "day shift");
    // The level is written as its list index, so 1 stands for "super". The language is written as
    // the short code before the dash, so index 2, "cht-chinese", becomes cht.
    Combo(dialog.get(), kLevel)->setCurrentIndex(1);
    Combo(dialog.get(), kLanguage)->setCurrentIndex(2);
    SetChecked(dialog.get(), kDownloadLimitOn, true);
    EXPECT_TRUE(Spin(dialog.get(), kDownloadLimit)->isEnabled());
    Spin(dialog.get(), kDownloadLimit)
        ->SetText(" 6000 ");  // above the spin range, blanks around it
    SetChecked(dialog.get(), kMaxLoginsOn, true);
    Spin(dialog.get(), kMaxLogins)->SetText("3");
    // The largest value an unsigned 32-bit number can hold, 2^32 - 1. Passing through a signed int
    // on the way to the file or back would spoil it.
    SetText(dialog.get(), kUploaded, "4294967295");
    Click(dialog.get(), kAddUser);
    EXPECT_TRUE(prompts.messages.empty());
    // Of the four limits only two were switched on, so the line has 6000 for download and 3 for
    // logins, and 0 for upload and ratio. The blanks typed around 6000 are gone.
    EXPECT_EQ(Read(InFolder("site.user")),
              "dora:1:s3cret:staff:1:6000:0:0:3:0:0:4294967295:day shift:cht\r\n");
    // The file holds passwords in readable form, so a new one must be open to its owner only.
    EXPECT_EQ(Mode(InFolder("site.user")), 0600u);
    // dora is the only user and therefore the one shown after the change. Both large numbers have
    // to survive that round trip without being cut to the range of the arrows.
    EXPECT_EQ(Spin(dialog.get(), kDownloadLimit)->Text(), "6000");
    EXPECT_EQ(Text(dialog.get(), kUploaded), "4294967295");
}

TEST_F(UserManagerDlgTest, RefusedValuesShowWhyFocusTheBoxAndWriteNothing) {
    Write(InFolder("site.user"), Crlf({kAlice}));
    auto dialog = Shown();
    const std::string before = Read(InFolder("site.user"));

    SetChecked(dialog.get(), kRatioOn, true);
    // Digits followed by a letter: the box must be refused as a whole, not read as 12.
    Spin(dialog.get(), kRatio)->SetText("12a");
    Click(dialog.get(), kUpdateUser);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "ERROR");
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.messages[0].text,
              "Please enter an unsigned integer (0 to 4294967295) for the ratio.");
    EXPECT_EQ(QApplication::focusWidget(), Spin(dialog.get(), kRatio));
    EXPECT_EQ(Spin(dialog.get(), kRatio)->Text(), "12a");  // what was typed stays

    // The ratio is put right first, so that the next refusal can come only from the password.
    Spin(dialog.get(), kRatio)->SetText("3");
    // A colon separates the fields of a line, so this password would become two fields and shift
    // all those after it.
    SetText(dialog.get(), kPassword, "top:secret");
    Click(dialog.get(), kUpdateUser);
    ASSERT_EQ(prompts.messages.size(), 2u);
    // The message explains the rule without repeating any part of the password on screen.
    EXPECT_FALSE(prompts.messages[1].text.contains("top"));
    EXPECT_TRUE(prompts.messages[1].text.startsWith("The password must not contain \u201C:\u201D"));
    EXPECT_FALSE(dialog->windowTitle().contains("secret"));
    EXPECT_EQ(QApplication::focusWidget(), Control(dialog.get(), kPassword));

    SetText(dialog.get(), kPassword, "ok");
    // In the allow file the @ stands between the user's name and the address, so a name holding
    // one could not be told apart from such an entry.
    SetText(dialog.get(), kUserBox, "eve@home");
    Click(dialog.get(), kAddUser);
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.messages[2].text.contains("\u201C@\u201D"));
    QWidget* focused = QApplication::focusWidget();
    // In an editable combo box the focus may be reported for the box or for its inner line edit.
    // Either way the user can correct the name at once.
    EXPECT_TRUE(focused == Combo(dialog.get(), kUserBox) ||
                focused == Combo(dialog.get(), kUserBox)->lineEdit());

    SetText(dialog.get(), kUserBox, "");
    Click(dialog.get(), kAddUser);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[3].text, "username is empty , can not proceed");
    EXPECT_EQ(prompts.messages[3].caption, "ERROR");
    // The empty name is reported without an icon, unlike the refused values above, which carry a
    // warning icon.
    EXPECT_EQ(prompts.messages[3].icon, QMessageBox::NoIcon);
    // Four refused clicks later the file must still match the copy taken at the start, so no
    // attempt may have written even the valid part of its input.
    EXPECT_EQ(Read(InFolder("site.user")), before);
}

TEST_F(UserManagerDlgTest, ATypedNameNeverSelectsAnEntryByItself) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    auto dialog = Shown();
    QLineEdit* name = Combo(dialog.get(), kUserBox)->lineEdit();
    name->setFocus();
    // "bob" is an entry of the list. A box that matched typed text to its entries would jump to
    // bob when the focus leaves and replace the values on screen.
    name->setText("bob");
    SetText(dialog.get(), kNote, "changed");
    Control(dialog.get(), kNote)->setFocus();  // editing the name ends
    EXPECT_EQ(Combo(dialog.get(), kUserBox)->currentIndex(), 0);
    EXPECT_EQ(Text(dialog.get(), kNote), "changed");  // alice's values were not shown again
    Click(dialog.get(), kUpdateUser);                 // Update user writes the selected user, alice
    const std::string file = Read(InFolder("site.user"));
    // Compared with kAlice only the note differs, "changed" in place of "night shift". The name
    // typed in the box is not taken over by Update user.
    EXPECT_THAT(file,
                ::testing::HasSubstr("alice:2:secret:staff:1:50:0:3:2:0:1200:400:changed:eng"));
    EXPECT_THAT(file, ::testing::HasSubstr(kBob));
}

TEST_F(UserManagerDlgTest, LimitBoxesGreyWhenOffAndSpinWithinTheirRange) {
    auto dialog = Shown();
    UnsignedSpinBox* download = Spin(dialog.get(), kDownloadLimit);
    EXPECT_FALSE(download->isEnabled());
    SetChecked(dialog.get(), kDownloadLimitOn, true);
    EXPECT_TRUE(download->isEnabled());
    // One step from 4999 reaches the maximum of 5000, and the next step stays there.
    download->SetText("4999");
    download->stepBy(1);
    EXPECT_EQ(download->Text(), "5000");
    download->stepBy(1);
    EXPECT_EQ(download->Text(), "5000");
    // 0 lies below the range, so a step up lands on the minimum, 1.
    download->SetText("0");
    download->stepBy(1);
    EXPECT_EQ(download->Text(), "1");
    // Switching the limit off drops the 70 and shows 0, the value the file holds for a limit that
    // is off.
    download->SetText("70");
    SetChecked(dialog.get(), kDownloadLimitOn, false);
    EXPECT_EQ(download->Text(), "0");
    EXPECT_FALSE(download->isEnabled());
}

// A screen reader or the keyboard changes a box's state without a click, as the
// accessibility interface's Toggle does: each number box follows all the same.
TEST_F(UserManagerDlgTest, ALimitToggledWithoutAClickEnablesItsNumberBox) {
    auto dialog = Shown();
    for (std::size_t i = 0; i < kLimitOn.size(); ++i) {
        SCOPED_TRACE(kLimitOn[i]);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(
            Control(dialog.get(), kLimitOn[i]));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->actionInterface(), nullptr);
        const auto toggle = [box] {
            box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
        // The two id lists run in parallel: kLimit[i] is the number box that kLimitOn[i] switches.
        UnsignedSpinBox* number = Spin(dialog.get(), kLimit[i]);
        toggle();
        EXPECT_TRUE(IsChecked(dialog.get(), kLimitOn[i]));
        EXPECT_TRUE(number->isEnabled());
        // A value typed while the limit is on, so that the 0 expected after the second toggle
        // shows a real reset and not just the starting value.
        number->SetText("7");
        toggle();
        EXPECT_FALSE(IsChecked(dialog.get(), kLimitOn[i]));
        EXPECT_FALSE(number->isEnabled());
        EXPECT_EQ(number->Text(), "0");
    }
}

TEST_F(UserManagerDlgTest, AddressesAreAddedAndRemovedForTheShownUser) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    Write(InFolder("site.allow"), Crlf({"140.141.41."}));
    auto dialog = Shown();
    SetText(dialog.get(), kAddressBox, "10.0.0.");
    Click(dialog.get(), kAddAddress);
    EXPECT_EQ(Read(InFolder("site.allow")), Crlf({"140.141.41.", "alice@10.0.0."}));
    EXPECT_EQ(Entries(dialog.get(), kAddressBox), QStringList({"10.0.0.", "140.141.41."}));

    // The bare address counts for bob as well, so deleting it in alice's view must not take its
    // line out of the file.
    Choose(dialog.get(), kAddressBox, "140.141.41.");
    Click(dialog.get(), kDelAddress);  // a bare address: leaves the box, stays in the file
    EXPECT_EQ(Entries(dialog.get(), kAddressBox), QStringList({"10.0.0."}));
    EXPECT_EQ(Text(dialog.get(), kAddressBox), "");
    EXPECT_THAT(Read(InFolder("site.allow")), ::testing::HasSubstr("140.141.41.\r\n"));

    Choose(dialog.get(), kAddressBox, "10.0.0.");
    Click(dialog.get(), kDelAddress);
    // alice's own address does leave the file, and the file is back to the bytes it had at the
    // start.
    EXPECT_EQ(Read(InFolder("site.allow")), Crlf({"140.141.41."}));
    EXPECT_TRUE(prompts.messages.empty());
}

// The Allow IP box and the user box refuse what `check` refuses, in its words, and the
// files keep every byte; an address the file holds already is still shown.
TEST_F(UserManagerDlgTest, WhatCheckRefusesIsRefusedWhereTyped) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    // A range in this notation is refused when typed, yet it must be displayed when the file
    // already has it.
    Write(InFolder("site.allow"), Crlf({"alice@10.0.0.0/8"}));
    auto dialog = Shown();
    EXPECT_EQ(Entries(dialog.get(), kAddressBox), QStringList({"10.0.0.0/8"}));
    const std::string users = Read(InFolder("site.user"));
    const std::string allow = Read(InFolder("site.allow"));
    // Messages pile up over the whole test. Counting along with ++shown proves that each attempt
    // adds exactly one.
    std::size_t shown = 0;
    // Three ways to miss the accepted forms: a range with a prefix length, an IPv6 address and
    // plain words. The first is refused although the same text is already listed for alice.
    for (const char* address : {"10.0.0.0/8", "2001:db8::1", "not an ip"}) {
        SetText(dialog.get(), kAddressBox, address);
        Click(dialog.get(), kAddAddress);
        ASSERT_EQ(prompts.messages.size(), ++shown) << address;
        EXPECT_EQ(prompts.messages.back().caption, "ERROR");
        EXPECT_EQ(prompts.messages.back().text,
                  QStringLiteral("The address \u201C%1\u201D is neither a dotted IPv4 address "
                                 "(such as 192.168.1.10) nor its leading part ending with a dot "
                                 "(such as 192.168.1. for 192.168.1.*).")
                      .arg(QLatin1String(address)));
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == Combo(dialog.get(), kAddressBox) ||
                    focused == Combo(dialog.get(), kAddressBox)->lineEdit());
    }
    // A tab cannot be told from blanks in the box, so the message has to name it in words.
    SetText(dialog.get(), kUserBox, "eve\tx");
    Click(dialog.get(), kAddUser);
    ASSERT_EQ(prompts.messages.size(), ++shown);
    EXPECT_TRUE(prompts.messages.back().text.contains("holds a tab"))
        << prompts.messages.back().text.toStdString();
    EXPECT_EQ(Read(InFolder("site.user")), users);
    EXPECT_EQ(Read(InFolder("site.allow")), allow);
}

TEST_F(UserManagerDlgTest, NewThenAddUserFailsClearlyUntilSaveAsNamesTheFiles) {
    Write(InFolder("site.user"), Crlf({kAlice}));
    auto dialog = Shown();
    // New forgets the file name as well as the users, which is why the title falls back to the
    // general one.
    Trigger(dialog.get(), kNew);
    EXPECT_EQ(dialog->windowTitle(), "User Management Dialog");
    EXPECT_TRUE(Entries(dialog.get(), kUserBox).isEmpty());

    SetText(dialog.get(), kUserBox, "zed");
    Click(dialog.get(), kAddUser);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "No users file is named yet. Please choose File, Save as to name one.");
    // The file that was open before New must not receive the new user.
    EXPECT_EQ(Read(InFolder("site.user")), Crlf({kAlice}));
    EXPECT_EQ(Text(dialog.get(), kUserBox), "zed");  // nothing typed is lost

    // Save as asks for the users file first and the allow file second, so the answers are queued
    // in that order. "fresh" has no extension and becomes fresh.user, while the second name
    // already has its own.
    prompts.AnswerSaveFile(QString::fromStdString(InFolder("fresh").string()));
    prompts.AnswerSaveFile(QString::fromStdString(InFolder("fresh.allow").string()));
    Trigger(dialog.get(), kSaveAs);
    EXPECT_EQ(prompts.saveRequests.at(0).filter, "user&group file|*.user|All files|*.*||");
    EXPECT_EQ(prompts.saveRequests.at(1).filter,
              "allowed IP definition file|*.allow|All files|*.*||");
    EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("fresh.user").string());
    Click(dialog.get(), kAddUser);
    // "zed" is still in the box from the refused attempt. No level was chosen, which is written as
    // 4, one past the last list index, 3 for "guest"; password, group and note stay empty.
    EXPECT_EQ(Read(InFolder("fresh.user")), "zed:4:::1:0:0:0:0:0:0:0::default\r\n");
    // The allow file is expected on disk although no address was entered.
    EXPECT_TRUE(Exists(InFolder("fresh.allow")));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(UserManagerDlgTest, OpenTakesAnotherUsersFileAndKeepsTheAllowFileWhenCancelled) {
    Write(InFolder("other.user"), Crlf({kBob}));
    Write(InFolder("site.allow"), Crlf({"140.141.41."}));
    auto dialog = Shown();
    // Open asks twice, first for the users file and then for the allow file. Cancelling the second
    // question must not undo the first.
    prompts.AnswerOpenFile(QString::fromStdString(InFolder("other.user").string()));
    prompts.AnswerOpenFile(std::nullopt);
    Trigger(dialog.get(), kOpen);
    EXPECT_EQ(prompts.openRequests.at(0).filter, "user&group file|*.user|All files|*.*||");
    EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("other.user").string());
    EXPECT_EQ(Entries(dialog.get(), kUserBox), QStringList({"bob"}));
    // The bare address in site.allow is shown for bob too, which proves that the old allow file is
    // still in use with the new users file.
    EXPECT_EQ(Entries(dialog.get(), kAddressBox), QStringList({"140.141.41."}));
    EXPECT_EQ(state.allowFilePath, InFolder("site.allow").string());
}

TEST_F(UserManagerDlgTest, AFailedWriteNamesTheFileAndTheDialogStaysOpen) {
    // A regular file is used where the path needs a folder. Reading and writing then both fail
    // with "Not a directory", whatever rights the test runs with; a folder without write
    // permission would not stop root.
    Write(InFolder("plain"), "a regular file");
    state.userFilePath = InFolder("plain/site.user").string();
    auto dialog = Shown();  // the file cannot even be read: said at opening
    ASSERT_EQ(prompts.messages.size(), 1u);
    SetText(dialog.get(), kUserBox, "alice");
    Click(dialog.get(), kAddUser);
    ASSERT_EQ(prompts.messages.size(), 2u);
    // One message comes from opening and one from Add user. Both must name the file and give the
    // system's reason, and both use the critical icon, where refused input gets a warning.
    for (const ShownMessage& message : prompts.messages) {
        EXPECT_EQ(message.caption, "ERROR");
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_TRUE(message.text.contains(QString::fromStdString(state.userFilePath)));
        EXPECT_TRUE(message.text.contains("Not a directory"));
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Read(InFolder("plain")), "a regular file");
}

TEST_F(UserManagerDlgTest, RunAsRootItNeverWritesThroughALinkAnotherUserPlanted) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners of links and folders can be set by root only";
    const std::filesystem::path shared = InFolder("shared");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    Write(InFolder("victim"), "root's own\n");
    std::filesystem::create_symlink(InFolder("victim"), shared / "site.user");
    // lchown changes the owner of the link itself; chown would follow the link and change the
    // victim file. 65534 is the user that the message below calls nobody.
    ASSERT_EQ(::lchown((shared / "site.user").c_str(), 65534, 65534), 0);
    state.userFilePath = (shared / "site.user").string();

    auto dialog = Shown();
    SetText(dialog.get(), kUserBox, "alice");
    Click(dialog.get(), kAddUser);
    // The number of messages is left open, since opening the dialog may already report something.
    // The last one is the answer to Add user.
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().caption, "ERROR");
    EXPECT_EQ(prompts.messages.back().text.toStdString(),
              "Cannot write \u201C" + state.userFilePath +
                  "\u201D: it is a link owned by nobody in a folder others can change");
    EXPECT_TRUE(dialog->isVisible());
    // The unchanged content shows that nothing was written through the link.
    EXPECT_EQ(Read(InFolder("victim")), "root's own\n");
}

TEST_F(UserManagerDlgTest, AnOverLongLineIsAnnouncedAtOpening) {
    Write(InFolder("site.user"), Crlf({kAlice, "long:2:" + std::string(600, 'x')}));
    const std::string before = Read(InFolder("site.user"));
    auto dialog = Shown();
    ASSERT_EQ(prompts.messages.size(), 1u);
    // At opening this is only a warning, as nothing has been asked of the file yet. The same line
    // turns into an error once a change is tried.
    EXPECT_EQ(prompts.messages[0].caption, "WARNING");
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("Line 2 of"));
    EXPECT_TRUE(prompts.messages[0].text.endsWith(
        "It is shown in pieces, and this dialog will not change the file until the line is "
        "shortened with a text editor."));

    // A change would write the file back split: refused, as an error.
    SetText(dialog.get(), kUserBox, "zed");
    Click(dialog.get(), kAddUser);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].caption, "ERROR");
    EXPECT_EQ(prompts.messages[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(prompts.messages[1].text.endsWith(
        "The file is not changed, so that the line is not split. Please shorten it with a text "
        "editor first."));
    // Even the new user, whose own line is short, must not be added, because saving rewrites the
    // long line too.
    EXPECT_EQ(Read(InFolder("site.user")), before);
}

TEST_F(UserManagerDlgTest, EscapeClosesWithoutTakingAndEnterIsOk) {
    {
        auto dialog = Shown();
        SetChecked(dialog.get(), kRatioOn, true);
        // A value OK would refuse. Escape must close without checking it, so no message may
        // appear.
        Spin(dialog.get(), kRatio)->SetText("many");
        Key(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(prompts.messages.empty());
    }
    auto dialog = Shown();
    SetChecked(dialog.get(), kRatioOn, true);
    Spin(dialog.get(), kRatio)->SetText("many");
    // Key sends to the focused widget, so the focus is moved to the note to try Enter from an
    // ordinary text box.
    Control(dialog.get(), kNote)->setFocus();
    Key(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());  // a bad number keeps it open
    EXPECT_EQ(prompts.messages.size(), 1u);
    Spin(dialog.get(), kRatio)->SetText("4");
    // The refusal has moved the focus to the ratio box, so it is set back to the note before Enter
    // is tried again.
    Control(dialog.get(), kNote)->setFocus();
    Key(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Accepting the dialog is not saving: the files change through Add user, Update user and the
    // like, and none of these was used here.
    EXPECT_FALSE(Exists(InFolder("site.user")));  // closing writes nothing
}

}  // namespace
}  // namespace ftpd::test
