#pragma once
#include <QMessageBox>

#include "models/ModelNotice.h"

class QWidget;

namespace ftpd {

// Shows a dialog model's notice in a message box, in the words RenderNotice gives it.
void ShowNotice(QWidget* dialog, const ModelNotice& notice, QMessageBox::Icon icon);

// The icons the dialogs have always given their boxes. The virtual file system editor
// marks an error critical; the users dialogs mark only a file that failed so, leave the
// empty user name plain and show the rest as warnings.
QMessageBox::Icon VfsNoticeIcon(const ModelNotice& notice);
QMessageBox::Icon UsersNoticeIcon(const ModelNotice& notice);

}  // namespace ftpd
