#include <memory>

#include "wizard/app/AboutDlg.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/screenshots/Scenes.h"

namespace ftpd {

void AddAppScenes(ScreenshotScenes& scenes) {
    scenes.push_back({QStringLiteral("welcome"), [](WizardContext& context) {
                          return std::make_unique<CWelcomeDlg>(context);
                      }});
    scenes.push_back({QStringLiteral("about"),
                      [](WizardContext&) { return std::make_unique<CAboutDlg>(); }});
}

ScreenshotScenes AllScenes() {
    ScreenshotScenes scenes;
    AddAppScenes(scenes);
    AddPagesScenes(scenes);
    AddUsersScenes(scenes);
    AddVfsScenes(scenes);
    return scenes;
}

}  // namespace ftpd
