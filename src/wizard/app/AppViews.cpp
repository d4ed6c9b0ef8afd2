/*
 * Fills the registry with the views of design pages 1, 2 and 5 and with the named scenes for
 * screenshots. Each entry is a function that builds its window when called, from the context it is
 * handed then.
 */
#include <memory>

#include "wizard/app/AboutDlg.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/pages/BasicOptionsDlg.h"
#include "wizard/pages/FinishDlg.h"
#include "wizard/pages/MoreOptionsDlg.h"

namespace ftpd {
namespace {

// Serves any page class with a (context, parent) constructor; the unique_ptr<Page> converts to the
// base pointer the loop holds.
template <class Page>
PageFactory Factory() {
    return [](WizardContext& context, QWidget* parent) {
        return std::make_unique<Page>(context, parent);
    };
}

// As Factory, but the widget gets no parent, so the returned pointer is its only owner.
template <class Page>
SceneBuilder Scene() {
    return [](WizardContext& context) -> std::unique_ptr<QWidget> {
        return std::make_unique<Page>(context, nullptr);
    };
}

}  // namespace

void RegisterAppViews(ViewRegistry& registry) {
    registry.setDesignPage(1, Factory<CBasicOptionsDlg>());
    registry.setDesignPage(2, Factory<CMoreOptionsDlg>());
    registry.setDesignPage(5, Factory<CFinishDlg>());

    registry.addScreenshot(QStringLiteral("welcome"), [](WizardContext& context) {
        return std::make_unique<CWelcomeDlg>(context);
    });
    registry.addScreenshot(QStringLiteral("about"),
                           [](WizardContext&) { return std::make_unique<CAboutDlg>(); });
    registry.addScreenshot(QStringLiteral("page1_basic_options"), Scene<CBasicOptionsDlg>());
    registry.addScreenshot(QStringLiteral("page2_more_options"), Scene<CMoreOptionsDlg>());
    registry.addScreenshot(QStringLiteral("page5_finish"), Scene<CFinishDlg>());
}

}  // namespace ftpd
