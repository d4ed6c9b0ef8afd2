/*
 * Turns a request for a users dialog's file into a wizard prompt over the parent widget: the start
 * path goes from bytes to text, and the chosen path goes from text back to bytes.
 */
#include "wizard/users/UserFilePrompts.h"

#include "models/LocateDataFile.h"
#include "texts/Bytes.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {
namespace {

// Keeps "nothing chosen" apart from an empty path: nullopt passes through unconverted.
std::optional<std::string> Bytes(const std::optional<QString>& chosen) {
    if (!chosen) return std::nullopt;
    return ToBytes(*chosen);
}

}  // namespace

std::optional<std::string> UserFilePrompts::ChooseFileToOpen(DataFileKind kind,
                                                             const std::string& startAt) {
    return Bytes(Prompts::OpenFile(parent_, ChoiceOf(kind, FromBytes(startAt))));
}

std::optional<std::string> UserFilePrompts::ChooseFileToSave(DataFileKind kind,
                                                             const std::string& startAt) {
    return Bytes(Prompts::SaveFile(parent_, ChoiceOf(kind, FromBytes(startAt))));
}

void UserFilePrompts::ShowNotFound(DataFileKind kind) {
    // A kind that has no message of its own shows nothing.
    if (const auto message = TypeOf(kind).notFoundMessage)
        Prompts::Message(parent_, QString(), MessageText(*message));
}

}  // namespace ftpd
