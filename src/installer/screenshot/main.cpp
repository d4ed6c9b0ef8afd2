// Renders the installer's window to a PNG (run on the offscreen platform).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include "installer/TForm10.h"

namespace {

class NoLaunch : public ftpd::ServiceLauncher {
public:
    std::string StartDetached(const std::filesystem::path&, const std::vector<std::string>&,
                              const std::filesystem::path&) override {
        return {};
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString target =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("installer.png");
    QDir().mkpath(QFileInfo(target).absolutePath());
    NoLaunch launcher;
    ftpd::TForm10 form("/opt/sorrelftpd", launcher);
    form.show();
    QApplication::setActiveWindow(&form);  // so that the focus on Close shows
    QApplication::processEvents();
    if (!form.grab().save(target)) return 1;

    // The same window as a user who is not root sees it, beside the first picture.
    ftpd::TForm10 notice("/usr/lib/ftpd-tools", launcher);
    notice.SetServerFolder("/opt/sorrelftpd");
    notice.ShowRootNotice(QStringLiteral("sudo /usr/lib/ftpd-tools/TaskKeeperMng /opt/sorrelftpd"));
    notice.show();
    QApplication::processEvents();
    QString second = target;
    second.replace(QStringLiteral(".png"), QStringLiteral("_not_root.png"));
    return notice.grab().save(second) ? 0 : 1;
}
