#include "wizard/app/ControlIds.h"

#include <QLabel>

namespace ftpd {

QString ControlName(int controlId) { return QStringLiteral("IDC_%1").arg(controlId); }
QString DialogName(int dialogId) { return QStringLiteral("IDD_%1").arg(dialogId); }

void SetControlId(QWidget* control, int controlId, const QString& accessibleName) {
    control->setObjectName(ControlName(controlId));
    if (!accessibleName.isEmpty()) control->setAccessibleName(accessibleName);
}

void LabelControl(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    control->setAccessibleName(name.trimmed());
}

}  // namespace ftpd
