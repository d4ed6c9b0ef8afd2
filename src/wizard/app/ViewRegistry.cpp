#include "wizard/app/ViewRegistry.h"

#include "wizard/app/DesignPage.h"

namespace ftpd {

void ViewRegistry::setDesignPage(int page, PageFactory factory) {
    // A second factory for the same number replaces the first.
    pages_[page] = std::move(factory);
}

void ViewRegistry::removeDesignPage(int page) { pages_.erase(page); }

const PageFactory* ViewRegistry::designPage(int page) const {
    // Looks up without inserting, so an unknown page leaves no empty factory behind.
    const auto found = pages_.find(page);
    return found == pages_.end() ? nullptr : &found->second;
}

void ViewRegistry::openUserEditor(WizardContext& context, QWidget* parent) const {
    if (userEditor_) userEditor_(context, parent);
}

void ViewRegistry::openVfsEditor(WizardContext& context, QWidget* parent) const {
    if (vfsEditor_) vfsEditor_(context, parent);
}

ViewRegistry BuildViewRegistry() {
    ViewRegistry registry;
    RegisterPagesViews(registry);
    RegisterUsersViews(registry);
    RegisterVfsViews(registry);
    return registry;
}

}  // namespace ftpd
