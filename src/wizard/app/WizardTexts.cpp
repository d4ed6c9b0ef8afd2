/*
 * Builds the texts several dialogs share, translating them at the time of the call.
 */
#include "wizard/app/WizardTexts.h"

#include "formats/FormatLimits.h"
#include "wizard/app/Translate.h"

namespace ftpd {

QString FilterText(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::Users: return WizardTr::tr("user&group file|*.user|All files|*.*||");
    case DataFileKind::Allow:
        return WizardTr::tr("allowed IP definition file|*.allow|All files|*.*||");
    case DataFileKind::Vfs:
        return WizardTr::tr("virtual file system definition file|*.vfs|All files|*.*||");
    }
    // Reached by a kind without a case, such as Definition, whose filter comes from
    // DefinitionFilterText.
    return {};
}

QString DefinitionFilterText() {
    return WizardTr::tr("FTP server configuration file|*.ftpd|All files|*.*||");
}

// The "&" makes A the mnemonic on a button or menu; a plain reading has to strip it.
QString AboutMenuText() { return WizardTr::tr("About SORREL FTP SERVER wizard(&A)..."); }

QString PathTooLongText(const QString& path) {
    return WizardTr::tr("The path “%1” is longer than %2 bytes; please choose a shorter one.")
        .arg(path)
        .arg(kMaxPathBytes);
}

}  // namespace ftpd
