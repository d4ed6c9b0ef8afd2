#pragma once
#include <QCoreApplication>
#include <QString>

namespace ftpd {

// The wizard core's texts: one translation context, "ftpdwizard", whose source strings are
// the English texts exactly as shown. The users and vfs modules have contexts of their own.
inline QString WizTr(const char* english) {
    return QCoreApplication::translate("ftpdwizard", english);
}

}  // namespace ftpd
