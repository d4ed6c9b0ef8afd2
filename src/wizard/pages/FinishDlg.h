#pragma once
#include "models/FinishModel.h"
#include "wizard/app/DesignPage.h"

class QCheckBox;
class QLineEdit;

namespace ftpd {

// Page 5 of the design (dialog 135): the four file names and Finish.
class CFinishDlg : public DesignPage {
    Q_OBJECT
public:
    CFinishDlg(WizardContext& context, QWidget* parent);

    void finish();           // button 1, Enter
    void back();             // button 2
    void cancel();           // button 1038: back to the welcome screen, nothing kept
    void reject() override;  // Esc and the close box: Back

private:
    void showValues(const FinishValues& values);
    FinishValues values() const;
    void choose(QLineEdit* box, DataFileKind kind);

    FinishModel model_;
    QLineEdit* definition_;
    QLineEdit* vfs_;
    QLineEdit* user_;
    QLineEdit* allow_;
    QCheckBox* start_;
};

}  // namespace ftpd
