#include "wizard/app/WizardTexts.h"

#include "formats/FormatLimits.h"
#include "wizard/app/Bytes.h"
#include "wizard/app/FileErrorView.h"
#include "wizard/app/Translate.h"
#include "wizard/users/UsersTexts.h"

namespace ftpd {

QString MessageText(WizardMessage message) {
    switch (message) {
    case WizardMessage::RootDirectoryEmpty:
        return WizTr("the server root directory can not be empty");
    case WizardMessage::RootDirectoryMissing:
        return WizTr("the server root directory does not exist");
    case WizardMessage::NoUserFileFound:
        return WizTr("setup can not find *.user in the current working directory , please "
                     "browse *.user files if you have some in other directories , otherwise "
                     "please enter a new name for your user file (*.user)");
    case WizardMessage::NoAllowFileFound:
        return WizTr("setup can not find *.allow (IP allowing definition file) in the current "
                     "working directory , please browse *.allow files if you have some in other "
                     "directories , otherwise please enter a new name for your user file "
                     "(*.allow)");
    case WizardMessage::UserListEmpty:
        return WizTr("your *.user file is empty , you will need to add a new user to your user "
                     "file later , otherwise no one can login your FTP server");
    case WizardMessage::AllowListEmpty:
        return WizTr("your *.allow (IP allowing file) is empty , setup will not save it for you "
                     "and the IP checking is disabled");
    case WizardMessage::PortRangeReversed:
        return WizTr("The first PASV port is above the last one: the range holds no port.");
    }
    return {};
}

QString ErrorCaption() { return WizTr("ERROR"); }
QString WarningCaption() { return WizTr("WARNING"); }

QString FilterText(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::Users: return WizTr("user&group file|*.user|All files|*.*||");
    case DataFileKind::Allow: return WizTr("allowed IP definition file|*.allow|All files|*.*||");
    case DataFileKind::Vfs:
        return WizTr("virtual file system definition file|*.vfs|All files|*.*||");
    }
    return {};
}

QString DefinitionFilterText() {
    return WizTr("FTP server configuration file|*.ftpd|All files|*.*||");
}

QString AboutMenuText() { return WizTr("About SORREL FTP SERVER wizard(&A)..."); }

QString PathTooLongText(const QString& path) {
    return WizTr("The path \"%1\" is longer than %2 bytes; please choose a shorter one.")
        .arg(path)
        .arg(kMaxPathBytes);
}

QString DesignSourceText(const DesignSourceRefusal& refusal) {
    using Kind = DesignSourceRefusal::Kind;
    const QString file = FromBytes(refusal.file);
    switch (refusal.kind) {
    case Kind::FileFailed: return FileErrorMessage(*refusal.fileError);
    case Kind::LongLine: return LongLineText(*refusal.longLine, true);
    case Kind::NoDefinition:
        return WizTr("\"%1\" is not a server definition file: it holds no key of section "
                     "[FTPD].")
            .arg(file);
    case Kind::BadValue:
        return WizTr("Line %1 of \"%2\": %3=%4 is not a value the wizard writes, so the design "
                     "does not start from this file.")
            .arg(refusal.value->lineNumber)
            .arg(file, FromBytes(refusal.value->key), FromBytes(refusal.value->value));
    }
    return {};
}

}  // namespace ftpd
