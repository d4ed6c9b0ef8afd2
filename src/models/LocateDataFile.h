#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/DataFileKind.h"
#include "models/ModelOutcome.h"
#include "models/WizardMessage.h"
#include "models/WizardState.h"

namespace ftpd {

// What finding one file type in a folder gave. Its notice is shown before the chooser: the
// type's "cannot find" message when it has one, or the match's path too long to be stored
// (PathTooLong).
struct Located {
    // None, several, or a match the server could not read: the user picks one (or a new
    // name).
    bool mustChoose = false;
};

// What a chooser's answer did.
struct ChoiceTaken {
    // False ends the action: cancelled, or a path too long for the server (its notice,
    // PathTooLong, names the path as it would have been stored: with the extension added,
    // which may be what made it too long).
    bool accepted = false;
};

// One Edit action of the welcome screen: its file types in order, each found in the
// folder or chosen by the user; a cancelled chooser ends the action.
class EditAction {
public:
    static EditAction EditUsers(WizardState& state, std::filesystem::path folder);
    static EditAction EditVfs(WizardState& state, std::filesystem::path folder);

    const std::vector<DataFileKind>& steps() const { return steps_; }

    // Stores the first match of `kind`'s pattern in its path and says whether the user
    // must choose.
    ModelOutcome<Located> Locate(DataFileKind kind);
    // The chooser's answer: nullopt when cancelled.
    ModelOutcome<ChoiceTaken> Chosen(DataFileKind kind, const std::optional<std::string>& path);

    std::string& PathOf(DataFileKind kind);

private:
    EditAction(WizardState& state, std::filesystem::path folder, std::vector<DataFileKind> steps);

    WizardState* state_;
    std::filesystem::path folder_;
    std::vector<DataFileKind> steps_;
};

}  // namespace ftpd
