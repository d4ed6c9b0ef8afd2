/*
 * Shows one sentence and an OK button under the title of the action that was asked for, and closes
 * as accepted.
 */
#include "wizard/app/NotAvailableDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wizard/app/ControlIds.h"
#include "wizard/app/Translate.h"

namespace ftpd {

NotAvailableDlg::NotAvailableDlg(const QString& action, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NotAvailableDlg"));
    setWindowTitle(action);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(WizardTr::tr("This editor is not available yet."), this);
    text->setObjectName(QStringLiteral("NotAvailableText"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box creates the button, so it is fetched back to get its number. No name is
    // passed, so no accessible name is set here.
    SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace ftpd
