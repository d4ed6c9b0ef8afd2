#pragma once
#include <QMessageBox>
#include <vector>

#include "models/ModelNotice.h"

class QWidget;

namespace ftpd {

// Shows a dialog model's notice in a message box, in the words RenderNotice gives it. A
// notice about a box then puts the focus on that box (found in `dialog` by its control id)
// and selects its text.
void ShowNotice(QWidget* dialog, const ModelNotice& notice, QMessageBox::Icon icon);

// The icons the dialogs have always given their boxes. The virtual file system editor
// marks an error critical; the users dialogs mark only a file that failed so, leave the
// empty user name plain and show the rest as warnings; the design pages and the welcome
// screen mark a file that failed critical, a box that cannot be taken and a line too long
// as warnings, and leave the wizard's own messages (a path too long among them) plain.
// Page 1 shows why a design cannot start from a definition file plainly, whatever the
// reason.
QMessageBox::Icon VfsNoticeIcon(const ModelNotice& notice);
QMessageBox::Icon UsersNoticeIcon(const ModelNotice& notice);
QMessageBox::Icon PageNoticeIcon(const ModelNotice& notice);
QMessageBox::Icon PlainNoticeIcon(const ModelNotice& notice);

// Shows `notices` in order, each with the icon `iconOf` gives it; true when one of them was
// an error, so the command stopped.
bool ShowNotices(QWidget* dialog, const std::vector<ModelNotice>& notices,
                 QMessageBox::Icon (*iconOf)(const ModelNotice&) = PageNoticeIcon);

}  // namespace ftpd
