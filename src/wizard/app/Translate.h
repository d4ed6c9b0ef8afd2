#pragma once
#include <QCoreApplication>
#include <QString>

namespace ftpd {

// The wizard core's texts: one translation context, WizardTr, whose source strings are
// the English texts exactly as shown. The users and vfs modules have contexts of their own.
// A Q_DECLARE_TR_FUNCTIONS context is what lupdate can see and keep in the catalogue.
struct WizardTr {
    Q_DECLARE_TR_FUNCTIONS(WizardTr)
};

}  // namespace ftpd
