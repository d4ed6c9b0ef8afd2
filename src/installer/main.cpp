#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

#include "installer/DetachedLauncher.h"
#include "installer/StartFolder.h"
#include "installer/TForm10.h"
#include "platform/SystemPaths.h"

namespace {

// The installer's own texts in Traditional Chinese where the UI language asks for it.
void InstallTranslator(QApplication& application) {
    QString tag =
        QLocale::system().uiLanguages().value(0).replace(QLatin1Char('_'), QLatin1Char('-'));
    const bool chinese = tag.startsWith(QLatin1String("zh-"), Qt::CaseInsensitive) &&
                         !tag.contains(QLatin1String("Hans"), Qt::CaseInsensitive) &&
                         (tag.contains(QLatin1String("Hant"), Qt::CaseInsensitive) ||
                          tag.contains(QLatin1String("-TW"), Qt::CaseInsensitive) ||
                          tag.contains(QLatin1String("-HK"), Qt::CaseInsensitive) ||
                          tag.contains(QLatin1String("-MO"), Qt::CaseInsensitive));
    if (!chinese) return;
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/i18n/installer_zh_TW.qm")))
        QApplication::installTranslator(translator);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TaskKeeperMng"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/installer/icon.png")));
    InstallTranslator(application);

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
            nullptr,
            QApplication::translate("TaskKeeperMng",
                                    "Choose the FTP server's folder (where ftpharbor is)"),
            QString(), QFileDialog::ShowDirsOnly);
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
