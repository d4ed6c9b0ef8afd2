#include "wizard/app/FileErrorView.h"

#include "wizard/app/Bytes.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Translate.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {

QString FileErrorMessage(const FileError& error) {
    const QString path = FromBytes(error.path().string());
    const QString reason = FromBytes(error.reason());
    return error.operation() == FileError::Operation::Write
               ? WizTr("Cannot write \"%1\": %2").arg(path, reason)
               : WizTr("Cannot read \"%1\": %2").arg(path, reason);
}

void ShowFileError(QWidget* dialog, const FileError& error) {
    Prompts::Message(dialog, ErrorCaption(), FileErrorMessage(error), QMessageBox::Critical);
}

}  // namespace ftpd
