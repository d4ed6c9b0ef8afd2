#pragma once
#include "models/BasicOptionsModel.h"
#include "wizard/app/DesignPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ftpd {

// Page 1 of the design (dialog 102): basic options.
class CBasicOptionsDlg : public DesignPage {
    Q_OBJECT
public:
    CBasicOptionsDlg(WizardContext& context, QWidget* parent);

    void next();             // button 1, Enter
    void checkPort();        // button 1012
    void browseRoot();       // button 1006
    void loadDefinition();   // fills the design from an existing *.ftpd
    void reject() override;  // Cancel, Esc: the sequence ends, nothing stored

private:
    void showValues(const BasicOptionsValues& values);
    BasicOptionsValues values() const;

    BasicOptionsModel model_;
    QLineEdit* name_;
    QLineEdit* port_;
    QLineEdit* portResult_;
    QComboBox* address_;
    QCheckBox* autoChoose_;
    QLineEdit* root_;
    QCheckBox* allowAnonymous_;
    QCheckBox* useAnonymousMax_;
    QLineEdit* anonymousMax_;
    QCheckBox* useUserMax_;
    QLineEdit* userMax_;
    QCheckBox* useMaxPerIp_;
    QLineEdit* maxPerIp_;
};

}  // namespace ftpd
