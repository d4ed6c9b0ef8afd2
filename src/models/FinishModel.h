#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/FileError.h"
#include "formats/LineList.h"
#include "models/DataFileKind.h"
#include "models/FieldCheck.h"
#include "models/ModelOutcome.h"
#include "models/WizardMessage.h"
#include "models/WizardState.h"

namespace ftpd {

// Control ids of page 5 (dialog 135).
namespace FinishIds {
inline constexpr int kDefinitionFile = 1002;
inline constexpr int kDefinitionBrowse = 1006;
inline constexpr int kVfsFile = 1003;
inline constexpr int kVfsBrowse = 1007;
inline constexpr int kUserFile = 1005;
inline constexpr int kUserBrowse = 1012;
inline constexpr int kAllowFile = 1008;
inline constexpr int kAllowBrowse = 1013;
inline constexpr int kStartWithServer = 1001;
inline constexpr int kCancel = 1038;
}  // namespace FinishIds

struct FinishValues {
    std::string definitionFilePath;
    std::string vfsFilePath;
    std::string userFilePath;
    std::string allowFilePath;
    bool startWithServer = false;

    bool operator==(const FinishValues&) const = default;
};

// Page 5 of the design: the four file names, the start-up choice, and Finish, which
// writes everything.
class FinishModel {
public:
    FinishModel(WizardState& state, std::filesystem::path currentDirectory)
        : state_(state), folder_(std::move(currentDirectory)) {}

    // Proposes "<folder>/<serverName>.<ext>" for each path that is still empty, storing it
    // in the path itself, and gives the values to show.
    FinishValues Open();

    struct Finished {
        bool done = false;  // everything written: the sequence ends
    };
    // Stores the names, then writes the definition file, the vfs file (even empty), the
    // users and allow files when their lists hold lines, and the start-up entry when
    // ticked. The notices, in the order shown: a path too long (a FieldProblem: nothing
    // stored); 142 and 143 for a list left empty; then the FileError of the step that
    // failed, which keeps what earlier steps wrote and skips the later ones. A list read
    // from a file with an over-long line stops Finish before anything is written (a
    // refused LongLine).
    ModelOutcome<Finished> Finish(const FinishValues& values);
    // Back: stores the names and the choice. Fails only on a path too long.
    ModelOutcome<> Back(const FinishValues& values);

    std::filesystem::path StartupListPath() const;

    // The path a save chooser for `kind` returned, with the kind's extension added to a name
    // typed without one. The chooser asked before replacing the file.
    std::string ChosenWithChooser(DataFileKind kind, std::string path);
    // True when Finish would replace an existing definition file under the name the page
    // proposed itself (not confirmed with the chooser): the view asks first.
    bool WouldReplaceProposedDefinition(const FinishValues& values) const;

private:
    std::optional<FieldProblem> Store(const FinishValues& values);

    WizardState& state_;
    std::filesystem::path folder_;
    std::string proposedDefinition_;
    std::string chosenDefinition_;
};

}  // namespace ftpd
