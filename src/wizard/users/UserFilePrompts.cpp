#include "wizard/users/UserFilePrompts.h"

#include "models/LocateDataFile.h"
#include "texts/Bytes.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {
namespace {

FileChoice ChoiceFor(UserManagerPrompts::FileKind kind) {
    const DataFileKind dataKind =
        kind == UserManagerPrompts::FileKind::Users ? DataFileKind::Users : DataFileKind::Allow;
    return FileChoice{FilterText(dataKind), FromBytes(TypeOf(dataKind).extension), QString()};
}

std::optional<std::string> Bytes(const std::optional<QString>& chosen) {
    if (!chosen) return std::nullopt;
    return ToBytes(*chosen);
}

}  // namespace

std::optional<std::string> UserFilePrompts::ChooseFileToOpen(FileKind kind) {
    return Bytes(Prompts::OpenFile(parent_, ChoiceFor(kind)));
}

std::optional<std::string> UserFilePrompts::ChooseFileToSave(FileKind kind) {
    return Bytes(Prompts::SaveFile(parent_, ChoiceFor(kind)));
}

void UserFilePrompts::ShowNotFound(FileKind kind) {
    Prompts::Message(parent_, QString(),
                     MessageText(kind == FileKind::Users ? WizardMessage::NoUserFileFound
                                                         : WizardMessage::NoAllowFileFound));
}

}  // namespace ftpd
