#include <memory>

#include "wizard/pages/BasicOptionsDlg.h"
#include "wizard/pages/FinishDlg.h"
#include "wizard/pages/MoreOptionsDlg.h"
#include "wizard/screenshots/Scenes.h"

namespace ftpd {
namespace {

template <class Page>
SceneBuilder Scene() {
    return [](WizardContext& context) -> std::unique_ptr<QWidget> {
        return std::make_unique<Page>(context, nullptr);
    };
}

}  // namespace

void AddPagesScenes(ScreenshotScenes& scenes) {
    scenes.push_back({QStringLiteral("page1_basic_options"), Scene<CBasicOptionsDlg>()});
    scenes.push_back({QStringLiteral("page2_more_options"), Scene<CMoreOptionsDlg>()});
    scenes.push_back({QStringLiteral("page5_finish"), Scene<CFinishDlg>()});
}

}  // namespace ftpd
