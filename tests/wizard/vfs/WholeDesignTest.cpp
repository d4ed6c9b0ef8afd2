// The whole design from the welcome screen through the five pages, with a user and a second
// mount point added on the way, down to the bytes of every file Finish writes.
#include <QComboBox>
#include <QTest>

#include "VfsGuiSupport.h"
#include "models/BasicOptionsModel.h"
#include "models/FinishModel.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/users/UsersIds.h"
#include "wizard/vfs/VfsIds.h"

namespace ftpd::test {
namespace {

// Adds nothing to GuiTest but a suite name; both tests start from files they write into the test
// folder themselves and judge the design by what is on disk at the end.
class WholeDesignTest : public GuiTest {};

TEST_F(WholeDesignTest, FromTheWelcomeScreenToFinishWithAUserAndASecondMountPoint) {
    const std::string ftp = InFolder("ftp").string();
    const std::string pub = InFolder("pub").string();
    std::filesystem::create_directories(ftp);
    std::filesystem::create_directories(pub);
    // Only alice is written to disk before the wizard opens. The bob line is the record that the
    // user dialog has to produce from what the users step enters, so it is compared with site.user
    // at the end and never fed in.
    const std::string alice = "alice:2:pw:staff:1:0:0:0:0:0:0:0::default";
    const std::string bob = "bob:2:pw:guests:1:0:0:0:0:0:0:0::eng";
    Write(InFolder("site.user"), CrlfLines({alice}));
    // Starts empty, so the one line expected in it at the end can only come from the address added
    // in the users step.
    Write(InFolder("site.allow"), "");

    CWelcomeDlg welcome(*context);
    welcome.show();
    // The steps only store callbacks here; they run inside RunDesign further down. They capture by
    // reference, so ftp, pub and the other locals must outlive that call.
    DesignSteps steps;
    // The root directory is the only value this step types. Expected settings such as port 21 or
    // the anonymous limit of 16 are not entered anywhere in this test.
    steps.basic = [&](QWidget* page) {
        SetText(page, BasicOptionsIds::kRootDirectory, QString::fromStdString(ftp));
        Click(page, 1);
    };
    steps.users = [&](QWidget* page) {
        EXPECT_EQ(Text(page, UsersGroupsIntroIds::kPath).toStdString(),
                  InFolder("site.user").string());
        // The script has to be filled before the Setup button is clicked, because the dialog is
        // modal and the click does not return until it has closed. That is why the click is handed
        // to Run as a callback.
        ModalScript users;
        users.Then("CUserManagerDlg", [&](QWidget* dialog) {
            SetText(dialog, UserManagerIds::kUserBox, "bob");
            SetText(dialog, UserManagerIds::kPassword, "pw");
            SetText(dialog, UserManagerIds::kGroupBox, "guests");
            qobject_cast<QComboBox*>(Control(dialog, UserManagerIds::kLevel))
                ->setCurrentIndex(2);  // normal
            qobject_cast<QComboBox*>(Control(dialog, UserManagerIds::kLanguage))
                ->setCurrentIndex(1);  // eng
            Click(dialog, UserManagerIds::kAddUser);
            SetText(dialog, UserManagerIds::kAddressBox,
                    "192.168.1.");  // for the user shown now, alice
            Click(dialog, UserManagerIds::kAddAddress);
            Click(dialog, UserManagerIds::kOk);
        });
        // Next is clicked only once Run has returned, when the user dialog is closed and the page
        // can take input again.
        EXPECT_TRUE(users.Run([&] { Click(page, UsersGroupsIntroIds::kSetup); }));
        Click(page, UsersGroupsIntroIds::kNext);
    };
    steps.vfs = [&](QWidget* page) {
        // The callback looks at the editor's list and finds one mount that this test never typed:
        // the root folder from page 1, with alice as owner and guests, the group typed for bob, as
        // its group. The values in braces become the second line of the .vfs file, where false for
        // inheritance is written as n.
        AddMountFromPage4(page, {pub, "/pub", "754", false, "bob", "staff"}, [&](QWidget* dialog) {
            EXPECT_EQ(MountLines(dialog), std::vector<std::string>{ftp + "|/|alice|guests|755|r"});
        });
    };
    // Both paths are shown before anything is clicked, and both are built on the server name
    // SorrelFTPD32, which the test leaves as it is.
    steps.finish = [&](QWidget* page) {
        EXPECT_EQ(Text(page, FinishIds::kDefinitionFile).toStdString(),
                  InFolder("SorrelFTPD32.ftpd").string());
        EXPECT_EQ(Text(page, FinishIds::kVfsFile).toStdString(),
                  InFolder("SorrelFTPD32.vfs").string());
        Click(page, 1);
    };
    // An ASSERT, because the file comparisons below mean nothing if the design was not carried
    // through.
    ASSERT_TRUE(RunDesign(&welcome, steps));
    // Finish leads back to the welcome screen: no exit was requested and no message was shown on
    // the way.
    EXPECT_TRUE(welcome.isVisible());
    EXPECT_TRUE(exitStatuses.empty());
    EXPECT_TRUE(prompts.messages.empty());

    // The whole file is compared, so a missing, extra or reordered key fails, as does a line end
    // other than CRLF. The three file entries carry full paths.
    EXPECT_EQ(Read(InFolder("SorrelFTPD32.ftpd")),
              CrlfLines({"[FTPD]",
                         "SERVER_NAME=SorrelFTPD32",
                         "SERVER_IP=10.0.0.2",
                         "LISTEN_PORT=21",
                         "ALLOW_ANON=1",
                         "USE_ANON_MAX=1",
                         "ANON_MAX=16",
                         "USE_USER_MAX=1",
                         "USER_MAX=32",
                         "USE_MAXUSER_PER_IP=1",
                         "MAXUSER_PER_IP=2",
                         "IPCHK=0",
                         "IPCHK_DATA=0",
                         "PASV_IP_ROLLING=0",
                         "AUTO_CHOOSE_IP=1",
                         "VFSFILE=" + InFolder("SorrelFTPD32.vfs").string(),
                         "USRFILE=" + InFolder("site.user").string(),
                         "IPFILE=" + InFolder("site.allow").string(),
                         "USE_DATAPORT_RANGE=0",
                         "PORT_FROM=200",
                         "PORT_TO=500",
                         "TIMEOUT=600"}));
    // The root mount keeps the first line and the added one follows it. The last field differs: r
    // for the root and n for /pub, which was added without inheritance.
    EXPECT_EQ(Read(InFolder("SorrelFTPD32.vfs")),
              CrlfLines({ftp + "|/|alice|guests|755|r", pub + "|/pub|bob|staff|754|n"}));
    EXPECT_EQ(Read(InFolder("site.user")), CrlfLines({alice, bob}));
    // The address belongs to alice although bob was the last name typed: adding bob did not make
    // him the user shown.
    EXPECT_EQ(Read(InFolder("site.allow")), CrlfLines({"alice@192.168.1."}));
    // The startup line names the definition file without its folder, unlike the paths inside that
    // file.
    EXPECT_EQ(Read(InFolder("ftpharbor.startup")), CrlfLines({"ftpdstart SorrelFTPD32.ftpd"}));
}

// Without the editor, page 4 gives the design the 754 default; going back from page 5 and
// on again adds no second one.
TEST_F(WholeDesignTest, Page4DefaultReachesTheFileOnce) {
    const std::string ftp = InFolder("ftp").string();
    std::filesystem::create_directories(ftp);
    Write(InFolder("site.user"), CrlfLines({"alice:2:pw:staff:1:0:0:0:0:0:0:0::default"}));
    CWelcomeDlg welcome(*context);
    welcome.show();
    // The entries are used up in order, one for each page that opens, so the list has to match the
    // route exactly. IDD_136 and IDD_135 stand in it twice because of the step back.
    ModalScript script;
    script.Then("IDD_102", [&](QWidget* page) {
        SetText(page, BasicOptionsIds::kRootDirectory, QString::fromStdString(ftp));
        Click(page, 1);
    });
    script.Then("IDD_131", [&](QWidget* page) { Click(page, 1); });
    script.Then("IDD_142", [&](QWidget* page) { Click(page, UsersGroupsIntroIds::kNext); });
    script.Then("IDD_136", [&](QWidget* page) { Click(page, VfsIntroIds::kNext); });
    script.Then("IDD_135", [&](QWidget* page) { Click(page, 2); });  // Back
    // Next on this page runs a second time here, which is the moment when another default mount
    // could be added.
    script.Then("IDD_136", [&](QWidget* page) { Click(page, VfsIntroIds::kNext); });
    script.Then("IDD_135", [&](QWidget* page) {
        // Clearing this box is what keeps ftpharbor.startup from being written; the test above
        // leaves it alone and gets the file.
        SetChecked(page, FinishIds::kStartWithServer, false);
        Click(page, 1);
    });
    ASSERT_TRUE(script.Run([&] { Click(&welcome, WelcomeIds::kDesign); }));
    // With the editor never opened, the mount has default as owner and group and the mode 754,
    // although alice exists. In the test above the editor showed alice, guests and 755 for the
    // same folder.
    EXPECT_EQ(Read(InFolder("SorrelFTPD32.vfs")), CrlfLines({ftp + "|/|default|default|754|r"}));
    EXPECT_FALSE(Exists(InFolder("ftpharbor.startup")));
}

}  // namespace
}  // namespace ftpd::test
