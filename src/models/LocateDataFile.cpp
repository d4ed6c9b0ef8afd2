/*
 * Finds the data files an Edit action works on and writes their paths into the shared WizardState,
 * one DataFileKind at a time. Locate searches the folder and stores the first match that fits;
 * when its outcome says mustChoose, the user's answer goes to Chosen, which stores over the same
 * path through PathOf. Both keep a path above kMaxPathBytes out of the state.
 */
#include "models/LocateDataFile.h"

#include "formats/DataFiles.h"
#include "formats/FormatLimits.h"

namespace ftpd {

EditAction::EditAction(WizardState& state, std::filesystem::path folder,
                       std::vector<DataFileKind> steps)
    : state_(&state), folder_(std::move(folder)), steps_(std::move(steps)) {}

EditAction EditAction::EditUsers(WizardState& state, std::filesystem::path folder) {
    return {state, std::move(folder), {DataFileKind::Users, DataFileKind::Allow}};
}

EditAction EditAction::EditVfs(WizardState& state, std::filesystem::path folder) {
    return {state, std::move(folder), {DataFileKind::Vfs, DataFileKind::Users}};
}

// The reference points into the WizardState, so a write through it changes the state at once.
std::string& EditAction::PathOf(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::Users: return state_->userFilePath;
    case DataFileKind::Allow: return state_->allowFilePath;
    case DataFileKind::Vfs: return state_->vfsFilePath;
    case DataFileKind::Definition: return state_->definitionFilePath;
    }
    return state_->userFilePath;
}

ModelOutcome<Located> EditAction::Locate(DataFileKind kind) {
    const auto& type = TypeOf(kind);
    const auto matches = FindDataFiles(folder_, type.pattern);
    ModelOutcome<Located> outcome;
    bool tooLong = false;
    if (!matches.empty()) {
        std::string path = matches.front().string();
        // A path the server could not read whole is not stored; the user picks another.
        tooLong = path.size() > kMaxPathBytes;
        if (tooLong)
            outcome.Tell(ModelNotice::Of(PathTooLong{std::move(path)}));
        else
            PathOf(kind) = std::move(path);
    }
    // Two matches leave the first one stored and still ask for a choice; a single match that fits
    // is the one case that needs none.
    outcome.mustChoose = matches.size() != 1 || tooLong;
    if (outcome.mustChoose && !tooLong && type.notFoundMessage)
        outcome.Tell(ModelNotice::Of(*type.notFoundMessage));
    return outcome;
}

ModelOutcome<ChoiceTaken> EditAction::Chosen(DataFileKind kind,
                                             const std::optional<std::string>& path) {
    // Cancelled: accepted stays false, no notice is told and the stored path is left alone.
    if (!path) return {};
    // The extension goes on first, so the length checked is that of the path stored.
    std::string chosen = WithDefaultExtension(*path, kind);
    if (chosen.size() > kMaxPathBytes)
        return ModelOutcome<ChoiceTaken>::Of(ModelNotice::Of(PathTooLong{std::move(chosen)}));
    PathOf(kind) = std::move(chosen);
    ModelOutcome<ChoiceTaken> taken;
    taken.accepted = true;
    return taken;
}

}  // namespace ftpd
