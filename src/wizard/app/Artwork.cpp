/*
 * Loads each picture from the resources on first use and keeps it in a function-local static, so
 * callers share one copy by reference. Pixmaps need a running GUI application, so the first call
 * must come after it is created.
 */
#include "wizard/app/Artwork.h"

namespace ftpd::Artwork {

const QIcon& ProgramIcon() {
    static const QIcon icon = [] {
        QIcon result;
        for (const int size : {16, 32, 48, 64})
            result.addFile(QStringLiteral(":/wizard/icon128_%1.png").arg(size), QSize(size, size));
        return result;
    }();
    return icon;
}

const QPixmap& WelcomePicture() {
    static const QPixmap picture(QStringLiteral(":/wizard/bitmap149.png"));
    return picture;
}

const QPixmap& PageStrip() {
    static const QPixmap picture(QStringLiteral(":/wizard/bitmap139.png"));
    return picture;
}

}  // namespace ftpd::Artwork
