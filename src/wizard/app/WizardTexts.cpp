#include "wizard/app/WizardTexts.h"

#include "texts/Bytes.h"
#include "wizard/app/Translate.h"

namespace ftpd {

QString FilterText(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::Users: return WizardTr::tr("user&group file|*.user|All files|*.*||");
    case DataFileKind::Allow:
        return WizardTr::tr("allowed IP definition file|*.allow|All files|*.*||");
    case DataFileKind::Vfs:
        return WizardTr::tr("virtual file system definition file|*.vfs|All files|*.*||");
    case DataFileKind::Definition: return DefinitionFilterText();
    }
    return {};
}

FileChoice ChoiceOf(DataFileKind kind, const QString& initialPath) {
    return FileChoice{FilterText(kind), FromBytes(TypeOf(kind).extension), initialPath};
}

QString DefinitionFilterText() {
    return WizardTr::tr("FTP server configuration file|*.ftpd|All files|*.*||");
}

// The "&" makes A the mnemonic on a button or menu; a plain reading has to strip it.
QString AboutMenuText() { return WizardTr::tr("About SORREL FTP SERVER wizard(&A)..."); }

}  // namespace ftpd
