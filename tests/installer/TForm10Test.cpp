// The installer's window on the offscreen platform, clicked through for real.
#include "installer/TForm10.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "InstallerTestSupport.h"
#include "installer/DetachedLauncher.h"
#include "installer/MessageBox.h"
#include "texts/UiLanguage.h"

namespace ftpd::test {
namespace {

// Qt widgets need a QApplication first, so the suite makes one before its first test. The record
// of shown boxes is static, shared by the whole process, and is cleared on both sides of a test so
// that a count of one box means a box from this test.
class TForm10Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so one that already exists in the test
        // binary is kept.
        if (QApplication::instance() != nullptr) return;
        // QApplication refers to argc and argv for as long as it lives, so they are static and
        // outlive this function.
        static int argc = 1;
        static char name[] = "TaskKeeperMng";
        static char* argv[] = {name, nullptr};
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
    void SetUp() override { MessageBox::reset(); }
    void TearDown() override { MessageBox::reset(); }
};

// The unit file is compared as a whole, byte for byte, and only the program path varies. The
// quotes around it keep a path with a space, such as one through "Sorrel FTPD", a single word for
// systemd.
std::string ExpectedUnit(const fs::path& service) {
    return "[Unit]\nDescription=TaskKeeper\nDocumentation=man:ftpd-tools-service(8)\n"
           "After=network-online.target\nWants=network-online.target\n\n[Service]\nType="
           "notify\nExecStart=\"" +
           service.string() +
           "\"\nSyslogIdentifier=TaskKeeper\nTimeoutStartSec=30\nKillMode=mixed\nTimeoutStopSec="
           "30\n"
           "Restart=no\n\n[Install]\nWantedBy=multi-user.target\n";
}

TEST_F(TForm10Test, TheWindowAsDesigned) {
    InstallerSandbox sandbox;
    DetachedLauncher launcher;
    TForm10 form(sandbox.folder(), launcher);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(form.objectName(), "TForm10");
    EXPECT_EQ(form.windowTitle(), "SorrelFTPD");
    EXPECT_EQ(form.frameGeometry().size(), QSize(227, 111));
    // The window is centred with whole-number division, frame included: on a screen 800 wide
    // starting at 0, x is (800 - 227) / 2 = 286, the half dropped. Adding screen.x() and
    // screen.y() keeps this true for a screen that does not start at the origin.
    QRect screen = form.screen()->geometry();
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(screen.x() + (screen.width() - 227) / 2,
                                                     screen.y() + (screen.height() - 111) / 2));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());

    struct Control {
        QWidget* widget;
        const char* name;
        QRect geometry;
    };
    for (const Control& c : {Control{form.Image1, "Image1", QRect(0, 0, 217, 49)},
                             Control{form.BitBtn1, "BitBtn1", QRect(32, 56, 65, 25)},
                             Control{form.Button3, "Button3", QRect(120, 56, 65, 25)}}) {
        EXPECT_EQ(c.widget->objectName(), c.name);
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(form.BitBtn1->text(), "Install");
    EXPECT_EQ(form.Button3->text(), "Close");
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(211, 44));
    // In a Qt dialog, Enter can press a default or auto-default button that does not have the
    // focus; with both properties off, neither button can be pressed that way.
    for (QPushButton* button : {form.BitBtn1, form.Button3}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_EQ(form.font().pixelSize(), 11);

    // Focus starts on Close; Tab goes to Install, then round to Close.
    QApplication::setActiveWindow(&form);
    // Activation and focus arrive through the event loop, so this first check polls. The Tab
    // checks below need no wait, because keyClick delivers its events before it returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Button3->hasFocus(); }));
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_TRUE(form.BitBtn1->hasFocus());
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_TRUE(form.Button3->hasFocus());
}

// The test runs no QApplication::exec(), so the end of the program can be seen here only as the
// window going away.
TEST_F(TForm10Test, CloseEndsTheProgram) {
    InstallerSandbox sandbox;
    DetachedLauncher launcher;
    TForm10 form(sandbox.folder(), launcher);
    form.show();
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// The whole install: the real `service -install` runs from the installer's folder.
TEST_F(TForm10Test, InstallWritesEverythingAndRegistersTheService) {
    // The space in the folder name is deliberate: the path must come through the quoted entries of
    // the list and of the unit file in one piece.
    InstallerSandbox sandbox("Sorrel FTPD");
    sandbox.PlaceService(FTPD_SERVICE_BIN);
    sandbox.PlaceServer();
    DetachedLauncher launcher;
    TForm10 form(sandbox.folder(), launcher);
    form.show();
    // The spy is connected before the click, since it records only signals emitted after it is
    // attached.
    QSignalSpy finished(&launcher, &DetachedLauncher::finished);

    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    // The first argument of the signal is the exit code. takeFirst() also removes the entry, so
    // the second run further down reads its own code and not this one.
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 0);
    EXPECT_TRUE(MessageBox::shown().empty());
    EXPECT_TRUE(form.isVisible());

    const std::string list = "\"" + (sandbox.folder() / "ftpharbor").string() + "\"\r\n";
    const std::string registry = InstallerSandbox::Registry(sandbox.listFile().string());
    const std::string unit = ExpectedUnit(sandbox.folder() / "service");
    EXPECT_EQ(ReadFile(sandbox.listFile()), list);
    EXPECT_EQ(ReadFile(sandbox.registryFile()), registry);
    EXPECT_EQ(ReadFile(sandbox.unitFile()), unit);
    // is_symlink looks at the link itself and does not follow it, so the check does not depend on
    // where the link leads.
    EXPECT_TRUE(fs::is_symlink(sandbox.root() /
                               "etc/systemd/system/multi-user.target.wants/TaskKeeper.service"));
    EXPECT_EQ(launcher.running(), 0u);

    // Again: the same files, and the service host refuses a second registration.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    // The second run ends with 1 instead of 0, and the three files are compared again to show that
    // neither the repeated install nor the refusal changed a byte.
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(ReadFile(sandbox.listFile()), list);
    EXPECT_EQ(ReadFile(sandbox.registryFile()), registry);
    EXPECT_EQ(ReadFile(sandbox.unitFile()), unit);
}

TEST_F(TForm10Test, AMissingProgramIsToldAndEndsTheProgram) {
    struct Case {
        bool service;
        const char* text;
        const char* program;
    };
    // In the first case neither program is in place, yet the message is about the service, so the
    // service is looked for before the server. The second case adds the service and so reaches the
    // server's message.
    for (const Case& c : {Case{false, "No Sorrel TaskKeeper founded!", "service"},
                          Case{true, "No SorrelFTPD execution file founded!", "ftpharbor"}}) {
        MessageBox::reset();
        InstallerSandbox sandbox;
        if (c.service) sandbox.PlaceService();
        DetachedLauncher launcher;
        TForm10 form(sandbox.folder(), launcher);
        form.show();
        // The answer has to be set before the click, because the box is opened and answered while
        // the click is being handled.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(MessageBox::shown().size(), 1u);
        EXPECT_EQ(MessageBox::shown()[0].text, c.text);
        // Beside the message as it always read: the folder that was looked in.
        EXPECT_EQ(MessageBox::shown()[0].detail,
                  QString("%1 was looked for in the folder “%2/”.")
                      .arg(c.program, QString::fromStdString(sandbox.folder().string())));
        EXPECT_EQ(MessageBox::shown()[0].title, "TaskKeeper Manager");
        // A missing program is told in a box without an icon and closes the window; other failures
        // show the error icon and leave it open.
        EXPECT_EQ(MessageBox::shown()[0].icon, MessageBox::Icon::None);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(fs::exists(sandbox.listFile()));
    }
}

TEST_F(TForm10Test, AFailureIsAnErrorBoxAndTheWindowStays) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    // Both programs are present, so the click gets past the checks for a missing program. Without
    // etc the failure comes from writing instead, which the detail shows by naming the list file.
    fs::remove_all(sandbox.root() / "etc");
    DetachedLauncher launcher;
    TForm10 form(sandbox.folder(), launcher);
    form.show();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].text, "File not found.");
    EXPECT_EQ(MessageBox::shown()[0].title, "TaskKeeper Manager");
    EXPECT_EQ(MessageBox::shown()[0].icon, MessageBox::Icon::Error);
    EXPECT_TRUE(MessageBox::shown()[0].detail.contains(
        QString::fromStdString(sandbox.listFile().string())));
    EXPECT_TRUE(form.isVisible());
    // The failure comes before the launch, so no service process may be left running.
    EXPECT_EQ(launcher.running(), 0u);
}

// Started by a user who may not install, the window says so, with the command that may,
// instead of failing on the first system file.
TEST_F(TForm10Test, ARootNoticeStandsBelowTheButtonsAndInstallIsOff) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    DetachedLauncher launcher;
    TForm10 form(sandbox.folder(), launcher);
    // The notice is set before show(), so the window is already laid out with it when its geometry
    // is read.
    form.ShowRootNotice("sudo /usr/lib/ftpd-tools/TaskKeeperMng /srv/ftp");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_NE(form.Notice, nullptr);
    EXPECT_TRUE(form.Notice->isVisible());
    EXPECT_EQ(form.Notice->text(),
              "Installing the service needs root. Close this window and start the installer as "
              "root:\n\nsudo /usr/lib/ftpd-tools/TaskKeeperMng /srv/ftp");
    // QRect::bottom() is top + height - 1, so a button at y 56 with height 25 ends at 80 and the
    // notice may start no higher. The next two checks make sure that the window is large enough to
    // show the whole notice.
    EXPECT_GE(form.Notice->geometry().top(), form.BitBtn1->geometry().bottom());
    EXPECT_LE(form.Notice->geometry().bottom(), form.height());
    EXPECT_LE(form.Notice->geometry().right(), form.width());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    // A click on a disabled button has no effect, so there is neither a list file nor a box
    // afterwards.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(sandbox.listFile()));
    EXPECT_TRUE(MessageBox::shown().empty());
}

// The window for `folder` with Install clicked once and every box answered OK; it stays
// open for the test to look at.
struct ClickedInstall {
    explicit ClickedInstall(const fs::path& folder) : form(folder, launcher) {
        MessageBox::reset();
        form.show();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    }
    // The launcher must stay declared before the form: members are built in this order and the
    // form is given the launcher, which then also outlives it.
    DetachedLauncher launcher;
    TForm10 form;
};

// A folder others can change: the install goes through, and a warning box says that the
// service host will refuse to start the server from there, in the user's language.
TEST_F(TForm10Test, AFolderTheServiceHostWouldRefuseIsAWarning) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();
    sandbox.PlaceServer();
    // chmod, unlike the mode given when a folder is created, is not narrowed by the umask, so the
    // folder really becomes writable by all users.
    ASSERT_EQ(::chmod(sandbox.folder().c_str(), 0777), 0);
    const QString folder = QString::fromStdString(sandbox.folder().string());
    const struct {
        bool chinese;
        QString text;
    } cases[] = {
        {false,
         "The service host, which runs as root, will refuse to start the FTP server: users other "
         "than root can change \u201C" +
             folder +
             "\u201D (it is writable by all users). Make it belong to root and writable by root "
             "alone."},
        {true, "以 root 身分執行的服務主機將拒絕啟動 FTP 伺服器：root 以外的使用者可以變更「" +
                   folder +
                   "」 (所有使用者都可以寫入)。請將它的擁有者改為 root，並只讓 root 可以寫入。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chinese ? "Chinese" : "English");
        // The language is switched before the window is built, so that its texts and those of the
        // box are looked up in the new one.
        InstallTranslators(*qApp, c.chinese);
        const ClickedInstall clicked(sandbox.folder());
        ASSERT_EQ(MessageBox::shown().size(), 1u);
        EXPECT_EQ(MessageBox::shown()[0].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(MessageBox::shown()[0].title, "TaskKeeper Manager");
        EXPECT_EQ(MessageBox::shown()[0].text, c.text);
        // The warning does not stop the install. The second pass works in the same sandbox and so
        // installs over the list file of the first.
        EXPECT_TRUE(fs::is_regular_file(sandbox.listFile()));
        EXPECT_TRUE(clicked.form.isVisible());
    }
    // The application is shared with the other tests, so English is put back for them.
    InstallTranslators(*qApp, false);
}

// A folder name the program list cannot hold: "Invalid filename." and, below it, which
// folder and why, in the user's language; nothing is written.
TEST_F(TForm10Test, AFolderTheListCannotHoldIsNamedBelowTheError) {
    InstallerSandbox sandbox("ftp\x1a");
    sandbox.PlaceService();
    sandbox.PlaceServer();
    // The message spells the control character out as the four visible characters \x1a, while the
    // real folder name holds the single byte.
    const QString shown =
        QString::fromStdString(sandbox.folder().parent_path().string()) + "/ftp\\x1a/";
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        InstallTranslators(*qApp, chinese);
        const ClickedInstall clicked(sandbox.folder());
        ASSERT_EQ(MessageBox::shown().size(), 1u);
        EXPECT_EQ(MessageBox::shown()[0].icon, MessageBox::Icon::Error);
        EXPECT_EQ(MessageBox::shown()[0].text, "Invalid filename.");
        EXPECT_TRUE(MessageBox::shown()[0].detail.contains(
            chinese ? "資料夾「" + shown + "」的名稱含有控制字元"
                    : "the folder \u201C" + shown + "\u201D holds a control character"))
            << MessageBox::shown()[0].detail.toStdString();
        // Both passes share the sandbox, so a file written in either language would be caught
        // here.
        EXPECT_FALSE(fs::exists(sandbox.listFile()));
    }
    InstallTranslators(*qApp, false);
}

}  // namespace
}  // namespace ftpd::test
