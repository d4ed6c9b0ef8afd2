/*
 * Turns a file error into a sentence in the UI language and shows it in a critical box. The reason
 * is translated first, then set into the read or write sentence together with the path, and the
 * dialog code only has to pass the error on.
 */
#include "wizard/app/FileErrorView.h"

#include <string_view>

#include "formats/FileIO.h"
#include "wizard/app/Bytes.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Translate.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {

// Matches by exact text; a reason that is not in the table is returned untranslated.
QString FileReasonText(const std::string& reason) {
    // The reasons the file layer words itself; the system's own words come as they are.
    static const char* const kKnown[] = {
        QT_TRANSLATE_NOOP("ftpdwizard", "another program is changing it"),
        QT_TRANSLATE_NOOP("ftpdwizard", "its folder cannot be written, and the file is "
                                        "replaced through a new file made there"),
        QT_TRANSLATE_NOOP("ftpdwizard", "it is not a regular file"),
    };
    // The sentences stand twice because the translation tools need literals to extract. These
    // checks stop the build when a constant and its literal drift apart; otherwise the lookup
    // would miss and the English text would appear.
    static_assert(std::string_view(kFileBusyReason) == "another program is changing it");
    static_assert(std::string_view(kNotRegularReason) == "it is not a regular file");
    static_assert(std::string_view(kFolderNotWritableReason) ==
                  "its folder cannot be written, and the file is replaced through a new file "
                  "made there");
    for (const char* known : kKnown)
        if (reason == known) return WizTr(known);
    return FromBytes(reason);
}

QString FileErrorMessage(const FileError& error) {
    const QString path = FromBytes(error.path().string());
    const QString reason = FileReasonText(error.reason());
    // Both values go into one arg call, so a path that itself contains "%2" is not filled in with
    // the reason.
    return error.operation() == FileError::Operation::Write
               ? WizTr("Cannot write \"%1\": %2").arg(path, reason)
               : WizTr("Cannot read \"%1\": %2").arg(path, reason);
}

void ShowFileError(QWidget* dialog, const FileError& error) {
    Prompts::Message(dialog, ErrorCaption(), FileErrorMessage(error), QMessageBox::Critical);
}

}  // namespace ftpd
