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

// What finding one file type in a folder gave. Its notice, the type's "cannot find"
// message, is shown before the chooser when the type has one.
struct Located {
    bool mustChoose = false;  // none or several: the user picks one (or a new name)
    // A match whose path does not fit the path the server reads. The view words it itself,
    // as it words a chosen path that is too long (pathTooLong()).
    std::string tooLongPath;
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
    // The chooser's answer: nullopt when cancelled. Returns false when the action ends:
    // cancelled, or a path longer than the limit (then `pathTooLong` is set).
    bool Chosen(DataFileKind kind, const std::optional<std::string>& path);
    bool pathTooLong() const { return !tooLongPath_.empty(); }
    // The chosen path that was too long, as it would have been stored: with the extension
    // added, which may be what made it too long.
    const std::string& tooLongPath() const { return tooLongPath_; }

    std::string& PathOf(DataFileKind kind);

private:
    EditAction(WizardState& state, std::filesystem::path folder, std::vector<DataFileKind> steps);

    WizardState* state_;
    std::filesystem::path folder_;
    std::vector<DataFileKind> steps_;
    std::string tooLongPath_;
};

}  // namespace ftpd
