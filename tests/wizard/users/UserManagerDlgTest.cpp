#include <gmock/gmock.h>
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

namespace ftpd::test {
namespace {

const std::string kAlice = "alice:2:secret:staff:1:50:0:3:2:0:1200:400:night shift:eng";
const std::string kBob = "bob:3::guests:1:0:0:0:0:1:0:0::default";

class UserManagerDlgTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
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
        auto* action = dialog->findChild<QAction*>(ControlName(commandId));
        ASSERT_NE(action, nullptr) << commandId;
        action->trigger();
    }
};

TEST_F(UserManagerDlgTest, WelcomeScreenOpensTheDialogOnTheFilesItFound) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    Write(InFolder("site.allow"), Crlf({"alice@192.52.62.", "140.141.41."}));
    CWelcomeDlg welcome(*context);
    welcome.show();
    ModalScript script;
    script.Then("CUserManagerDlg", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("site.user").string());
        EXPECT_EQ(Entries(dialog, 1031), QStringList({"alice", "bob"}));
        EXPECT_EQ(Text(dialog, 1031), "alice");
        EXPECT_EQ(Text(dialog, 1003), "secret");
        EXPECT_EQ(Text(dialog, 1032), "staff");
        EXPECT_EQ(Text(dialog, 1040), "normal");
        EXPECT_EQ(Text(dialog, 1048), "eng-english");
        EXPECT_EQ(Spin(dialog, 1019)->Text(), "50");
        EXPECT_FALSE(Spin(dialog, 1020)->isEnabled());
        EXPECT_EQ(Text(dialog, 1005), "1200");
        EXPECT_EQ(Entries(dialog, 1039), QStringList({"140.141.41.", "192.52.62."}));

        Choose(dialog, 1031, "bob");
        EXPECT_EQ(Text(dialog, 1032), "guests");
        EXPECT_EQ(Text(dialog, 1040), "guest");
        EXPECT_TRUE(IsChecked(dialog, 1016));
        EXPECT_EQ(Entries(dialog, 1039), QStringList({"140.141.41."}));

        SetText(dialog, 1031, "carol");
        SetText(dialog, 1003, "pw");
        Click(dialog, 1006);
        EXPECT_EQ(Entries(dialog, 1031), QStringList({"alice", "bob", "carol"}));
        EXPECT_EQ(Text(dialog, 1031), "alice");  // the first user is shown after a change
        Click(dialog, 1);
    });
    EXPECT_TRUE(script.Run([&] { Click(&welcome, 1012); }));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_THAT(Read(InFolder("site.user")),
                ::testing::HasSubstr("carol:3:pw:guests:1:0:0:0:0:1:0:0::default\r\n"));
    EXPECT_TRUE(state.userLines.Contains("carol:3:pw:guests:1:0:0:0:0:1:0:0::default"));
}

TEST_F(UserManagerDlgTest, ControlsCarryTheirIdsNamesTipsAndReadingOrder) {
    CUserManagerDlg dialog(*context);
    const int ids[] = {1031, 1003, 1006, 1032, 1004, 1007, 1040, 1048, 1008, 1001, 1011, 1019, 1012,
                       1020, 1013, 1021, 1014, 1022, 1016, 1002, 1005, 1039, 1009, 1010, 1};
    for (int id : ids) {
        QWidget* control = Control(&dialog, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << id;
    }
    EXPECT_EQ(Control(&dialog, 1031)->accessibleName(), "Name:");
    EXPECT_EQ(Control(&dialog, 1019)->accessibleName(), "DL speed limit");

    // Tab goes through the controls in reading order.
    QStringList order;
    QWidget* widget = Control(&dialog, 1031);
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        order << widget->objectName();
        do {
            widget = widget->nextInFocusChain();
        } while (widget->objectName().isEmpty() || !widget->objectName().startsWith("IDC_") ||
                 widget->focusPolicy() == Qt::NoFocus);
    }
    QStringList expected;
    for (int id : ids) expected << ControlName(id);
    EXPECT_EQ(order, expected);

    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&dialog, 1003))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Entries(&dialog, 1040), QStringList({"root", "super", "normal", "guest"}));
    EXPECT_EQ(Entries(&dialog, 1048),
              QStringList({"default", "eng-english", "cht-chinese", "jpn-japanese"}));
    for (int id : {1019, 1020}) {
        EXPECT_EQ(Spin(&dialog, id)->Minimum(), 1u);
        EXPECT_EQ(Spin(&dialog, id)->Maximum(), 5000u);
    }
    EXPECT_TRUE(TooltipText(Control(&dialog, 1027)).startsWith("user's level , choose"));
    EXPECT_EQ(TooltipText(Control(&dialog, 1029)), "this can be empty");
    EXPECT_TRUE(TooltipText(Control(&dialog, 1041)).startsWith("the IP or IP range"));
    EXPECT_TRUE(TooltipText(Control(&dialog, 1021)).startsWith("if you set the ratio to 1:3"));
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_AlwaysShowToolTips));

    QStringList menu;
    for (int id : {32775, 32776, 32777, 32778})
        menu << dialog.findChild<QAction*>(ControlName(id))->text();
    EXPECT_EQ(menu, QStringList({"Open (&O)", "New (&N)", "Save (&S)", "Save as ..(&A)"}));
    EXPECT_EQ(dialog.findChild<QMenuBar*>()->actions().at(0)->text(), "File (&F)");
}

TEST_F(UserManagerDlgTest, TypedValuesAreWrittenAndNumberBoxesTakeAnyUnsignedValue) {
    auto dialog = Shown();
    EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("site.user").string());
    EXPECT_TRUE(IsChecked(dialog.get(), 1001));
    EXPECT_EQ(Text(dialog.get(), 1048), "default");
    EXPECT_EQ(Combo(dialog.get(), 1040)->currentIndex(), -1);

    SetText(dialog.get(), 1031, "dora");
    SetText(dialog.get(), 1003, "s3cret");
    SetText(dialog.get(), 1032, "staff");
    SetText(dialog.get(), 1004, "day shift");
    Combo(dialog.get(), 1040)->setCurrentIndex(1);
    Combo(dialog.get(), 1048)->setCurrentIndex(2);
    SetChecked(dialog.get(), 1011, true);
    EXPECT_TRUE(Spin(dialog.get(), 1019)->isEnabled());
    Spin(dialog.get(), 1019)->SetText(" 6000 ");  // above the spin range, blanks around it
    SetChecked(dialog.get(), 1014, true);
    Spin(dialog.get(), 1022)->SetText("3");
    SetText(dialog.get(), 1002, "4294967295");
    Click(dialog.get(), 1006);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Read(InFolder("site.user")),
              "dora:1:s3cret:staff:1:6000:0:0:3:0:0:4294967295:day shift:cht\r\n");
    EXPECT_EQ(Mode(InFolder("site.user")), 0600u);
    EXPECT_EQ(Spin(dialog.get(), 1019)->Text(), "6000");
    EXPECT_EQ(Text(dialog.get(), 1002), "4294967295");
}

TEST_F(UserManagerDlgTest, RefusedValuesShowWhyFocusTheBoxAndWriteNothing) {
    Write(InFolder("site.user"), Crlf({kAlice}));
    auto dialog = Shown();
    const std::string before = Read(InFolder("site.user"));

    SetChecked(dialog.get(), 1013, true);
    Spin(dialog.get(), 1021)->SetText("12a");
    Click(dialog.get(), 1008);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "ERROR");
    EXPECT_EQ(prompts.messages[0].text,
              "Please enter an unsigned integer (0 to 4294967295) for the ratio.");
    EXPECT_EQ(QApplication::focusWidget(), Spin(dialog.get(), 1021));
    EXPECT_EQ(Spin(dialog.get(), 1021)->Text(), "12a");  // what was typed stays

    Spin(dialog.get(), 1021)->SetText("3");
    SetText(dialog.get(), 1003, "top:secret");
    Click(dialog.get(), 1008);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_FALSE(prompts.messages[1].text.contains("top"));
    EXPECT_TRUE(prompts.messages[1].text.startsWith("The password must not contain \u201C:\u201D"));
    EXPECT_FALSE(dialog->windowTitle().contains("secret"));
    EXPECT_EQ(QApplication::focusWidget(), Control(dialog.get(), 1003));

    SetText(dialog.get(), 1003, "ok");
    SetText(dialog.get(), 1031, "eve@home");
    Click(dialog.get(), 1006);
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.messages[2].text.contains("\u201C@\u201D"));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == Combo(dialog.get(), 1031) ||
                focused == Combo(dialog.get(), 1031)->lineEdit());

    SetText(dialog.get(), 1031, "");
    Click(dialog.get(), 1006);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[3].text, "username is empty , can not proceed");
    EXPECT_EQ(prompts.messages[3].caption, "ERROR");
    EXPECT_EQ(prompts.messages[3].icon, QMessageBox::NoIcon);
    EXPECT_EQ(Read(InFolder("site.user")), before);
}

TEST_F(UserManagerDlgTest, ATypedNameNeverSelectsAnEntryByItself) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    auto dialog = Shown();
    QLineEdit* name = Combo(dialog.get(), 1031)->lineEdit();
    name->setFocus();
    name->setText("bob");
    SetText(dialog.get(), 1004, "changed");
    Control(dialog.get(), 1004)->setFocus();  // editing the name ends
    EXPECT_EQ(Combo(dialog.get(), 1031)->currentIndex(), 0);
    EXPECT_EQ(Text(dialog.get(), 1004), "changed");  // alice's values were not shown again
    Click(dialog.get(), 1008);                       // Update user writes the selected user, alice
    const std::string file = Read(InFolder("site.user"));
    EXPECT_THAT(file,
                ::testing::HasSubstr("alice:2:secret:staff:1:50:0:3:2:0:1200:400:changed:eng"));
    EXPECT_THAT(file, ::testing::HasSubstr(kBob));
}

TEST_F(UserManagerDlgTest, LimitBoxesGreyWhenOffAndSpinWithinTheirRange) {
    auto dialog = Shown();
    UnsignedSpinBox* download = Spin(dialog.get(), 1019);
    EXPECT_FALSE(download->isEnabled());
    SetChecked(dialog.get(), 1011, true);
    EXPECT_TRUE(download->isEnabled());
    download->SetText("4999");
    download->stepBy(1);
    EXPECT_EQ(download->Text(), "5000");
    download->stepBy(1);
    EXPECT_EQ(download->Text(), "5000");
    download->SetText("0");
    download->stepBy(1);
    EXPECT_EQ(download->Text(), "1");
    download->SetText("70");
    SetChecked(dialog.get(), 1011, false);
    EXPECT_EQ(download->Text(), "0");
    EXPECT_FALSE(download->isEnabled());
}

TEST_F(UserManagerDlgTest, AddressesAreAddedAndRemovedForTheShownUser) {
    Write(InFolder("site.user"), Crlf({kAlice, kBob}));
    Write(InFolder("site.allow"), Crlf({"140.141.41."}));
    auto dialog = Shown();
    SetText(dialog.get(), 1039, "10.0.0.");
    Click(dialog.get(), 1009);
    EXPECT_EQ(Read(InFolder("site.allow")), Crlf({"140.141.41.", "alice@10.0.0."}));
    EXPECT_EQ(Entries(dialog.get(), 1039), QStringList({"10.0.0.", "140.141.41."}));

    Choose(dialog.get(), 1039, "140.141.41.");
    Click(dialog.get(), 1010);  // a bare address: leaves the box, stays in the file
    EXPECT_EQ(Entries(dialog.get(), 1039), QStringList({"10.0.0."}));
    EXPECT_EQ(Text(dialog.get(), 1039), "");
    EXPECT_THAT(Read(InFolder("site.allow")), ::testing::HasSubstr("140.141.41.\r\n"));

    Choose(dialog.get(), 1039, "10.0.0.");
    Click(dialog.get(), 1010);
    EXPECT_EQ(Read(InFolder("site.allow")), Crlf({"140.141.41."}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(UserManagerDlgTest, NewThenAddUserFailsClearlyUntilSaveAsNamesTheFiles) {
    Write(InFolder("site.user"), Crlf({kAlice}));
    auto dialog = Shown();
    Trigger(dialog.get(), 32776);
    EXPECT_EQ(dialog->windowTitle(), "User Management Dialog");
    EXPECT_TRUE(Entries(dialog.get(), 1031).isEmpty());

    SetText(dialog.get(), 1031, "zed");
    Click(dialog.get(), 1006);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "No users file is named yet. Please choose File, Save as to name one.");
    EXPECT_EQ(Read(InFolder("site.user")), Crlf({kAlice}));
    EXPECT_EQ(Text(dialog.get(), 1031), "zed");  // nothing typed is lost

    prompts.AnswerSaveFile(QString::fromStdString(InFolder("fresh").string()));
    prompts.AnswerSaveFile(QString::fromStdString(InFolder("fresh.allow").string()));
    Trigger(dialog.get(), 32778);
    EXPECT_EQ(prompts.saveRequests.at(0).filter, "user&group file|*.user|All files|*.*||");
    EXPECT_EQ(prompts.saveRequests.at(1).filter,
              "allowed IP definition file|*.allow|All files|*.*||");
    EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("fresh.user").string());
    Click(dialog.get(), 1006);
    EXPECT_EQ(Read(InFolder("fresh.user")), "zed:4:::1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_TRUE(Exists(InFolder("fresh.allow")));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(UserManagerDlgTest, OpenTakesAnotherUsersFileAndKeepsTheAllowFileWhenCancelled) {
    Write(InFolder("other.user"), Crlf({kBob}));
    Write(InFolder("site.allow"), Crlf({"140.141.41."}));
    auto dialog = Shown();
    prompts.AnswerOpenFile(QString::fromStdString(InFolder("other.user").string()));
    prompts.AnswerOpenFile(std::nullopt);
    Trigger(dialog.get(), 32775);
    EXPECT_EQ(prompts.openRequests.at(0).filter, "user&group file|*.user|All files|*.*||");
    EXPECT_EQ(dialog->windowTitle().toStdString(), InFolder("other.user").string());
    EXPECT_EQ(Entries(dialog.get(), 1031), QStringList({"bob"}));
    EXPECT_EQ(Entries(dialog.get(), 1039), QStringList({"140.141.41."}));
    EXPECT_EQ(state.allowFilePath, InFolder("site.allow").string());
}

TEST_F(UserManagerDlgTest, AFailedWriteNamesTheFileAndTheDialogStaysOpen) {
    Write(InFolder("plain"), "a regular file");
    state.userFilePath = InFolder("plain/site.user").string();
    auto dialog = Shown();  // the file cannot even be read: said at opening
    ASSERT_EQ(prompts.messages.size(), 1u);
    SetText(dialog.get(), 1031, "alice");
    Click(dialog.get(), 1006);
    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const ShownMessage& message : prompts.messages) {
        EXPECT_EQ(message.caption, "ERROR");
        EXPECT_TRUE(message.text.contains(QString::fromStdString(state.userFilePath)));
        EXPECT_TRUE(message.text.contains("Not a directory"));
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Read(InFolder("plain")), "a regular file");
}

TEST_F(UserManagerDlgTest, AnOverLongLineIsAnnouncedAtOpening) {
    Write(InFolder("site.user"), Crlf({kAlice, "long:2:" + std::string(600, 'x')}));
    CUserManagerDlg dialog(*context);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "WARNING");
    EXPECT_TRUE(prompts.messages[0].text.startsWith("Line 2 of"));
}

TEST_F(UserManagerDlgTest, EscapeClosesWithoutTakingAndEnterIsOk) {
    {
        auto dialog = Shown();
        SetChecked(dialog.get(), 1013, true);
        Spin(dialog.get(), 1021)->SetText("many");
        Key(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(prompts.messages.empty());
    }
    auto dialog = Shown();
    SetChecked(dialog.get(), 1013, true);
    Spin(dialog.get(), 1021)->SetText("many");
    Control(dialog.get(), 1004)->setFocus();
    Key(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());  // a bad number keeps it open
    EXPECT_EQ(prompts.messages.size(), 1u);
    Spin(dialog.get(), 1021)->SetText("4");
    Control(dialog.get(), 1004)->setFocus();
    Key(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(Exists(InFolder("site.user")));  // closing writes nothing
}

}  // namespace
}  // namespace ftpd::test
