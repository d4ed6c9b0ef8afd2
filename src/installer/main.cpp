#include <QApplication>
#include <QFileDialog>
#include <QIcon>

#include "installer/DetachedLauncher.h"
#include "installer/InstallCommand.h"
#include "installer/InstallerTexts.h"
#include "installer/StartFolder.h"
#include "installer/TForm10.h"
#include "platform/SystemPaths.h"
#include "texts/UiLanguage.h"

int main(int argc, char** argv) {
    // Without a display: decided before a QApplication, which would need one.
    if (const std::vector<std::string> arguments(argv + 1, argv + argc);
        ftpd::AsksForInstallCommand(arguments)) {
        QCoreApplication application(argc, argv);
        ftpd::InstallTranslators(application);
        return ftpd::RunInstallCommand(ftpd::RunningProgramPath().parent_path(), arguments);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TaskKeeperMng"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/installer/icon.png")));
    // Its own catalogue, the shared ones and Qt's, when the UI language is Chinese.
    ftpd::InstallTranslators(application);

    // The installer works on the FTP server's folder: the one named on its command line, its
    // own when ftpharbor sits beside it, else the one the user chooses (started from the menu).
    const std::filesystem::path installerFolder = ftpd::RunningProgramPath().parent_path();
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toLocal8Bit().toStdString());
    std::optional<std::filesystem::path> serverFolder =
        ftpd::ServerFolderFromStart(arguments, installerFolder);
    if (!serverFolder) {
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, ftpd::ServerFolderChooserTitle(), QString(), QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty()) return 0;
        serverFolder = std::filesystem::path(chosen.toLocal8Bit().toStdString());
    }

    ftpd::DetachedLauncher launcher;
    ftpd::TForm10 form(installerFolder, launcher);
    form.SetServerFolder(*serverFolder);
    if (!ftpd::MayInstall()) {
        form.ShowRootNotice(QString::fromLocal8Bit(
            ftpd::RootCommand(ftpd::RunningProgramPath(), *serverFolder, ftpd::FindPkexec())));
    }
    form.show();
    return QApplication::exec();
}
