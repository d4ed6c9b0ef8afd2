/*
 * Lays out an optional icon, the version text and an OK button in one row of a window that cannot
 * be resized, and runs it modally for callers who only want it shown.
 */
#include "wizard/app/AboutDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/Translate.h"

namespace ftpd {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(DialogName(100));
    setWindowTitle(WizardTr::tr("About the SORREL FTP SERVER Wizard"));
    setWindowIcon(Artwork::ProgramIcon());

    auto* top = new QHBoxLayout;
    // The icon belongs to the English layout of this box only.
    if (WizardTr::tr("SORREL FTPD Wizard V1.0") == QLatin1String("SORREL FTPD Wizard V1.0")) {
        // Reached when the translation hands back the source text unchanged, so the test follows
        // the installed translators and not the locale.
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("IDR_MAINFRAME"));
        icon->setPixmap(Artwork::ProgramIcon().pixmap(32, 32));
        icon->setAccessibleName(QCoreApplication::applicationName());
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* version = new QLabel(WizardTr::tr("SORREL FTPD Wizard V1.0"), this);
    version->setMinimumWidth(220);
    version->setObjectName(QStringLiteral("IDC_STATIC_VERSION"));
    top->addWidget(version, 1);

    auto* ok = new QPushButton(WizardTr::tr("OK"), this);
    SetControlId(ok, 1, ok->text());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok, 0, Qt::AlignTop);

    top->setSpacing(16);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    // The layout now dictates the window's size from its contents, so a longer translation widens
    // the box by itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The temporary dialog lives until exec() returns, so nothing is left to delete.
void ShowAboutBox(QWidget* parent) { CAboutDlg(parent).exec(); }

}  // namespace ftpd
