#pragma once
// The screenshot program's scenes: each module's dialogs and pages with fixed inputs. They
// live in this program alone; the wizard holds none of them.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ftpd {

struct WizardContext;

// Builds a widget for a screenshot; the renderer shows it, grabs it and destroys it.
using SceneBuilder = std::function<std::unique_ptr<QWidget>(WizardContext&)>;

struct ScreenshotScene {
    QString name;  // file names NAME_en.png and NAME_zh.png
    SceneBuilder build;
};

using ScreenshotScenes = std::vector<ScreenshotScene>;

void AddAppScenes(ScreenshotScenes& scenes);    // welcome screen, About box
void AddPagesScenes(ScreenshotScenes& scenes);  // design pages 1, 2 and 5
void AddUsersScenes(ScreenshotScenes& scenes);  // page 3, user management dialog
void AddVfsScenes(ScreenshotScenes& scenes);    // page 4, virtual file system editor
// Every scene, in the order they are rendered.
ScreenshotScenes AllScenes();

}  // namespace ftpd
