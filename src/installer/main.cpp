#include <QApplication>
#include <QIcon>

#include "installer/DetachedLauncher.h"
#include "installer/TForm10.h"
#include "platform/SystemPaths.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TaskKeeperMng"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/installer/icon.png")));
    ftpd::DetachedLauncher launcher;
    // The installer works on the folder it was started from: the FTP server's folder.
    ftpd::TForm10 form(ftpd::RunningProgramPath().parent_path(), launcher);
    form.show();
    return QApplication::exec();
}
