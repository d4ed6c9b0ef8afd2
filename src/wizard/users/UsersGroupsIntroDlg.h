#pragma once
#include "models/UsersGroupsIntroModel.h"
#include "wizard/app/DesignPage.h"

class QLineEdit;

namespace ftpd {

// Page 3 of the design (dialog 142): the users file the new server uses, and the way into
// the user management dialog. A view over UsersGroupsIntroModel.
class CUsersGroupsIntroDlg : public DesignPage {
    Q_OBJECT
public:
    CUsersGroupsIntroDlg(WizardContext& context, QWidget* parent = nullptr);

    // Opening the page looks for the users file (and may ask for one) before it shows.
    int exec() override;

public slots:
    void reject() override;  // Esc and the close box act as Back

private:
    void present(const UsersGroupsIntroOutcome& outcome);
    std::string pathBox() const;

    UsersGroupsIntroModel model_;
    QLineEdit* path_ = nullptr;
};

}  // namespace ftpd
