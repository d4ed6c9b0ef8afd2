#include <memory>

#include "wizard/app/AboutDlg.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WelcomeDlg.h"

namespace ftpd {

void RegisterAppViews(ViewRegistry& registry) {
    registry.addScreenshot(QStringLiteral("welcome"), [](WizardContext& context) {
        return std::make_unique<CWelcomeDlg>(context);
    });
    registry.addScreenshot(QStringLiteral("about"), [](WizardContext&) {
        return std::make_unique<CAboutDlg>();
    });
}

}  // namespace ftpd
