#include <memory>

#include "wizard/app/ViewRegistry.h"
#include "wizard/users/UserManagerDlg.h"
#include "wizard/users/UsersGroupsIntroDlg.h"

namespace ftpd {

void RegisterUsersViews(ViewRegistry& registry) {
    registry.setDesignPage(3, [](WizardContext& context, QWidget* parent) {
        return std::make_unique<CUsersGroupsIntroDlg>(context, parent);
    });
    registry.setUserEditor([](WizardContext& context, QWidget* parent) {
        CUserManagerDlg dialog(context, parent);
        dialog.exec();
    });
}

}  // namespace ftpd
