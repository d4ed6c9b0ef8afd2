#pragma once
#include "models/MoreOptionsModel.h"
#include "wizard/app/DesignPage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ftpd {

// Page 2 of the design (dialog 131): more options.
class CMoreOptionsDlg : public DesignPage {
    Q_OBJECT
public:
    CMoreOptionsDlg(WizardContext& context, QWidget* parent);

    void next();             // button 1, Enter
    void back();             // button 2
    void cancel();           // button 3: the program ends
    void reject() override;  // Esc and the close box: Back

private:
    void showValues(const MoreOptionsValues& values);
    MoreOptionsValues values() const;
    void leaveBy(PageMove move);

    MoreOptionsModel model_;
    QRadioButton* before_;
    QRadioButton* after_;
    QCheckBox* checkData_;
    QCheckBox* useRange_;
    QLineEdit* portFrom_;
    QLineEdit* portTo_;
    QCheckBox* timeoutEnabled_;
    QLineEdit* timeout_;
    QCheckBox* rolling_;
};

}  // namespace ftpd
