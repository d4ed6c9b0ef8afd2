#include <QObject>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "wizard/app/WizardContext.h"
#include "wizard/screenshots/Scenes.h"
#include "wizard/users/UserManagerDlg.h"
#include "wizard/users/UsersGroupsIntroDlg.h"

namespace ftpd {
namespace {

// Keeps the sample files of a screenshot for as long as its dialog lives.
class SampleFiles : public QObject {
public:
    explicit SampleFiles(QObject* parent) : QObject(parent) {}
    std::string Write(const char* name, const char* text) const {
        const std::string path = dir_.filePath(QString::fromLatin1(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace

void AddUsersScenes(ScreenshotScenes& scenes) {
    scenes.push_back({QStringLiteral("users_page"), [](WizardContext& context) {
                          context.state.userFilePath = "/srv/ftpd/default.user";
                          return std::make_unique<CUsersGroupsIntroDlg>(context);
                      }});
    scenes.push_back({QStringLiteral("user_manager"), [](WizardContext& context) {
        auto files = std::make_unique<SampleFiles>(nullptr);
        context.state.userFilePath =
            files->Write("site.user",
                         "alice:2:secret:staff:1:50:0:3:2:0:1200:400:night shift:eng\r\n"
                         "bob:3::guests:1:0:0:0:0:1:0:0::default\r\n"
                         "carol:1:x:staff:0:0:100:0:4:0:0:0::cht\r\n");
        context.state.allowFilePath =
            files->Write("site.allow", "alice@192.52.62.\r\n140.141.41.\r\nbob@10.0.0.1\r\n");
        auto dialog = std::make_unique<CUserManagerDlg>(context);
        files.release()->setParent(dialog.get());
        // The title names the file; a temporary path would change with every run.
        dialog->setWindowTitle(QStringLiteral("/srv/ftpd/site.user"));
        return dialog;
    }});
}

}  // namespace ftpd
