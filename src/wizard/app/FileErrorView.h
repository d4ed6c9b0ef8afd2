#pragma once
#include <QString>

#include <string>

#include "formats/FileError.h"

class QWidget;

namespace ftpd {

// The reason of a file error in the UI language, where the file layer worded it.
QString FileReasonText(const std::string& reason);
// "Cannot write "/srv/a.user": No space left on device", in the UI language.
QString FileErrorMessage(const FileError& error);
// Shows it with the ERROR caption. The command stops; the dialog stays open.
void ShowFileError(QWidget* dialog, const FileError& error);

}  // namespace ftpd
