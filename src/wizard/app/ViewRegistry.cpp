#include "wizard/app/ViewRegistry.h"

#include "wizard/app/DesignPage.h"
#include "wizard/app/NotAvailableDlg.h"
#include "wizard/app/Translate.h"

namespace ftpd {

ViewRegistry::ViewRegistry()
    : userEditor_([](WizardContext&, QWidget* parent) {
          NotAvailableDlg(WizardTr::tr("Edit User and Group file"), parent).exec();
      }),
      vfsEditor_([](WizardContext&, QWidget* parent) {
          NotAvailableDlg(WizardTr::tr("Edit Virtual File System file"), parent).exec();
      }) {}

void ViewRegistry::setDesignPage(int page, PageFactory factory) {
    pages_[page] = std::move(factory);
}

void ViewRegistry::removeDesignPage(int page) { pages_.erase(page); }

const PageFactory* ViewRegistry::designPage(int page) const {
    const auto found = pages_.find(page);
    return found == pages_.end() ? nullptr : &found->second;
}

void ViewRegistry::openUserEditor(WizardContext& context, QWidget* parent) const {
    userEditor_(context, parent);
}

void ViewRegistry::openVfsEditor(WizardContext& context, QWidget* parent) const {
    vfsEditor_(context, parent);
}

void ViewRegistry::addScreenshot(QString name, SceneBuilder build) {
    screenshots_.push_back({std::move(name), std::move(build)});
}

ViewRegistry BuildViewRegistry() {
    ViewRegistry registry;
    RegisterAppViews(registry);
    RegisterUsersViews(registry);
    RegisterVfsViews(registry);
    return registry;
}

}  // namespace ftpd
