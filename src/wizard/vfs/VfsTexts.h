#pragma once
#include <QCoreApplication>
#include <QString>

#include "models/VfsMessage.h"

namespace ftpd {

// The virtual file system module's texts: translation context "vfs", the English text as
// source. `which` tells apart the one English text that has two Chinese forms.
inline QString VfsTr(const char* english, const char* which = nullptr) {
    return QCoreApplication::translate("vfs", english, which);
}

QString VfsMessageText(VfsMessage message);
// The sentence for a notice, and the caption of its message box.
QString NoticeText(const VfsNotice& notice);
QString NoticeCaption(const VfsNotice& notice);

}  // namespace ftpd
