#include "wizard/app/FileErrorView.h"

#include "wizard/app/Prompts.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {

void ShowFileError(QWidget* dialog, const FileError& error) {
    Prompts::Message(dialog, ErrorCaption(), FileErrorText(error), QMessageBox::Critical);
}

}  // namespace ftpd
