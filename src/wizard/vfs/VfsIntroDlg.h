#pragma once
#include "models/VfsIntroModel.h"
#include "wizard/app/DesignPage.h"

namespace ftpd {

// Page 4 of the design (dialog 136): the server root has become the root of the virtual
// file system; the button opens the editor in wizard mode. Next, Escape and the close box
// go on to page 5 (the Next button carries the dialog's cancel command); Enter goes on too,
// unless the editor button has the focus.
class CVfsIntroDlg final : public DesignPage {
    Q_OBJECT
public:
    CVfsIntroDlg(WizardContext& context, QWidget* parent);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void next();
    void present(const VfsIntroModel::Outcome& outcome);
    void openEditor();

    VfsIntroModel model_;
};

}  // namespace ftpd
