#pragma once
#include <QString>

#include "formats/FileError.h"

class QWidget;

namespace ftpd {

// "Cannot write "/srv/a.user": No space left on device", in the UI language.
QString FileErrorMessage(const FileError& error);
// Shows it with the ERROR caption. The command stops; the dialog stays open.
void ShowFileError(QWidget* dialog, const FileError& error);

}  // namespace ftpd
