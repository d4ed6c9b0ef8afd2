// The same design made by clicking through the wizard and by one ftpdconf command gives
// the same files, byte for byte: both go through the same page and editor models.
#include <QTest>

#include <filesystem>
#include <map>

#include "CliRunner.h"
#include "VfsGuiSupport.h"
#include "platform/HostAddresses.h"
#include "wizard/app/WelcomeDlg.h"

namespace ftpd::test {
namespace {

class DesignMatchesWizard : public GuiTest {
protected:
    // The files a design writes into the folder, with their bytes; the design's outputs
    // are then removed and the inputs put back, so the next design starts alike.
    std::map<std::string, std::string> TakeOutputs(const std::string& usersFile) {
        std::map<std::string, std::string> files;
        for (const char* name :
             {"main.ftpd", "main.vfs", "site.user", "site.allow", "ftpharbor.startup"}) {
            if (Exists(InFolder(name))) files[name] = Read(InFolder(name));
            std::filesystem::remove(InFolder(name));
        }
        Write(InFolder("site.user"), usersFile);
        return files;
    }
};

TEST_F(DesignMatchesWizard, SameOptionsSameBytes) {
    // The wizard's page offers this host's addresses, as ftpdconf's does.
    hostAddresses = HostIPv4Addresses();
    const std::string ftp = InFolder("ftp").string();
    const std::string pub = InFolder("pub").string();
    std::filesystem::create_directories(ftp);
    std::filesystem::create_directories(pub);
    const std::string users =
        CrlfLines({"alice:2:pw:staff:1:0:0:0:0:0:0:0::default",
                   "bob:2:pw:guests:1:0:0:0:0:0:0:0::eng", "carol:3::staff:1:0:0:0:0:0:0:0::"});
    Write(InFolder("site.user"), users);

    CWelcomeDlg welcome(*context);
    welcome.show();
    DesignSteps steps;
    steps.basic = [&](QWidget* page) {
        SetText(page, 1002, "main");
        SetText(page, 1003, "2121");
        SetText(page, 1005, QString::fromStdString(ftp));
        SetChecked(page, 1011, false);  // allow anonymous users
        SetText(page, 1019, "5");
        SetChecked(page, 1016, false);  // max connections per same IP
        Click(page, 1);
    };
    steps.more = [&](QWidget* page) {
        Click(page, 1023);  // check client IP after the logging in
        SetChecked(page, 1002, true);
        SetText(page, 1005, "3000");
        SetText(page, 1006, "3100");
        SetChecked(page, 1001, false);
        SetText(page, 1003, "900");
        SetChecked(page, 1011, true);
        Click(page, 1);
    };
    steps.vfs = [&](QWidget* page) {
        AddMountFromPage4(page, {pub, "/pub", "750", false, "bob", "staff"});
    };
    ASSERT_TRUE(RunDesign(&welcome, steps));
    const auto byWizard = TakeOutputs(users);
    // Definition, virtual file system, users (written back) and the start-up list.
    ASSERT_EQ(byWizard.size(), 4u);
    ASSERT_NE(byWizard.at("main.vfs").find(pub + "|/pub|bob|staff|750|n\r\n"), std::string::npos);

    // clang-format off
    const CliResult result = RunFtpdconf(
        {{"design", "--server-name", "main", "--listen-port", "2121", "--root-directory", ftp,
          "--no-allow-anonymous", "--anonymous-max", "5", "--no-use-max-users-per-ip",
          "--ip-check-mode", "after-login", "--use-data-port-range", "--port-from", "3000",
          "--port-to", "3100", "--no-timeout", "--timeout-seconds", "900", "--pasv-ip-rolling",
          "--mount", pub + "|/pub|bob|staff|750|n"},
         folder(), {}, {}});
    // clang-format on
    ASSERT_EQ(result.status, 0) << result.err;
    const auto byCommand = TakeOutputs(users);

    EXPECT_EQ(byCommand, byWizard);
    // The wizard showed message 143 (no allow file); ftpdconf said the same.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(result.err.find(prompts.messages[0].text.toStdString()), std::string::npos);
}

}  // namespace
}  // namespace ftpd::test
