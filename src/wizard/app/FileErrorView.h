#pragma once
#include <QString>

#include "formats/FileError.h"

class QWidget;

namespace ftpd {

// Shows FileErrorText(error) with the ERROR caption. The command stops; the dialog stays open.
void ShowFileError(QWidget* dialog, const FileError& error);

}  // namespace ftpd
