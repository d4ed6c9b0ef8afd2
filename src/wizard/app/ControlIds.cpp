#include "wizard/app/ControlIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ftpd {
namespace {

// An editable box is read out through its text field too: it carries the box's name.
void SetAccessibleName(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
}

}  // namespace

QString ControlName(int controlId) { return QStringLiteral("IDC_%1").arg(controlId); }
QString DialogName(int dialogId) { return QStringLiteral("IDD_%1").arg(dialogId); }

void SetControlId(QWidget* control, int controlId, const QString& accessibleName) {
    control->setObjectName(ControlName(controlId));
    if (!accessibleName.isEmpty()) SetAccessibleName(control, accessibleName);
}

void LabelControl(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    SetAccessibleName(control, name.trimmed());
}

}  // namespace ftpd
