// Renders the installer's window to a PNG (run on the offscreen platform).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include "installer/TForm10.h"
#include "texts/UiLanguage.h"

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

    // The same window as a user who is not root sees it, in English and in Chinese.
    for (const bool chinese : {false, true}) {
        ftpd::InstallTranslators(application, chinese);
        ftpd::TForm10 notice("/usr/lib/ftpd-tools", launcher);
        notice.SetServerFolder("/opt/sorrelftpd");
        notice.ShowRootNotice(
            QStringLiteral("sudo /usr/lib/ftpd-tools/TaskKeeperMng /opt/sorrelftpd"));
        notice.show();
        QApplication::processEvents();
        QString picture = target;
        picture.replace(QStringLiteral(".png"), chinese ? QStringLiteral("_not_root_zh.png")
                                                        : QStringLiteral("_not_root.png"));
        if (!notice.grab().save(picture)) return 1;
    }
    return 0;
}
