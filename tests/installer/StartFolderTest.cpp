// The installer of the package lives apart from the FTP server: which folder it works on,
// and what it tells a user who is not root.
#include "installer/StartFolder.h"

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/InstallerModel.h"

namespace ftpd::test {
namespace {

class NoLaunch : public ServiceLauncher {
public:
    std::string StartDetached(const fs::path& program, const std::vector<std::string>&,
                              const fs::path& workingDirectory) override {
        started = program;
        folder = workingDirectory;
        return {};
    }
    fs::path started;
    fs::path folder;
};

TEST(StartFolder, CommandLineThenOwnFolderThenAsk) {
    InstallerSandbox sandbox;
    const fs::path own = sandbox.folder();
    // Nothing beside it and nothing named: the window asks.
    EXPECT_EQ(ServerFolderFromStart({}, own), std::nullopt);
    sandbox.PlaceServer();
    EXPECT_EQ(ServerFolderFromStart({}, own), own);
    EXPECT_EQ(ServerFolderFromStart({"/srv/ftp"}, own), fs::path("/srv/ftp"));
    const fs::path relative = ServerFolderFromStart({"srv/../ftp"}, own).value();
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_EQ(relative, (fs::current_path() / "ftp").lexically_normal());
}

TEST(StartFolder, TheServerFolderIsNamedAndTheServiceHostComesFromTheInstallersOwn) {
    InstallerSandbox sandbox;
    sandbox.PlaceService();  // the package's folder: service, no ftpharbor
    const fs::path server = sandbox.root().parent_path() / "opt ftp";
    WriteFile(server / "ftpharbor", "#!/bin/sh\n");
    NoLaunch launcher;
    InstallerModel model(sandbox.folder(), launcher);
    EXPECT_EQ(model.Install().kind, InstallOutcome::Kind::NoServer);
    model.SetServerDirectory(server);
    EXPECT_EQ(model.Install().kind, InstallOutcome::Kind::Started);
    EXPECT_EQ(ReadFile(sandbox.listFile()), "\"" + (server / "ftpharbor").string() + "\"\r\n");
    EXPECT_EQ(launcher.started, sandbox.folder() / "service");
}

TEST(StartFolder, TheRootCommandRunsThisInstallerOnThisFolder) {
    EXPECT_EQ(RootCommand("/usr/lib/ftpd-tools/TaskKeeperMng", "/srv/ftp/", std::nullopt),
              "sudo /usr/lib/ftpd-tools/TaskKeeperMng /srv/ftp");
    EXPECT_EQ(RootCommand("/usr/lib/ftpd-tools/TaskKeeperMng", "/srv/my ftp",
                          fs::path("/usr/bin/pkexec")),
              "pkexec env DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY "
              "/usr/lib/ftpd-tools/TaskKeeperMng \"/srv/my ftp\"");
    // A relocated root needs no root: tests and packaging work there.
    InstallerSandbox sandbox;
    EXPECT_TRUE(MayInstall());
}

}  // namespace
}  // namespace ftpd::test
