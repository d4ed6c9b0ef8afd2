#include <memory>

#include "wizard/app/ViewRegistry.h"
#include "wizard/pages/BasicOptionsDlg.h"
#include "wizard/pages/FinishDlg.h"
#include "wizard/pages/MoreOptionsDlg.h"

namespace ftpd {
namespace {

template <class Page>
PageFactory Factory() {
    return [](WizardContext& context, QWidget* parent) {
        return std::make_unique<Page>(context, parent);
    };
}

}  // namespace

void RegisterPagesViews(ViewRegistry& registry) {
    registry.setDesignPage(1, Factory<CBasicOptionsDlg>());
    registry.setDesignPage(2, Factory<CMoreOptionsDlg>());
    registry.setDesignPage(5, Factory<CFinishDlg>());
}

}  // namespace ftpd
