#pragma once
#include <QString>
#include <QWidget>

class QLabel;

namespace ftpd {

// Every control carries the number of its control id in its object name, "IDC_1006"
// (buttons 1, 2 and 3 included: "IDC_1" is the default button), and each dialog the number
// of its dialog resource, "IDD_145". Tests and screen readers find controls by these.
QString ControlName(int controlId);
QString DialogName(int dialogId);

// Names the control and gives it an accessible name (a label's text, a button's text).
void SetControlId(QWidget* control, int controlId, const QString& accessibleName = {});
// A box named by its label: the label's text (mnemonics removed) becomes the box's
// accessible name, and the label its buddy.
void LabelControl(QLabel* label, QWidget* control);

template <class T = QWidget>
T* FindControl(const QWidget* dialog, int controlId) {
    return dialog->findChild<T*>(ControlName(controlId));
}

}  // namespace ftpd
