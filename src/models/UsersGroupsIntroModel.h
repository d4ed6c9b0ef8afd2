#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/FileError.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "models/FilePrompts.h"
#include "models/ModelOutcome.h"

namespace ftpd {

struct WizardState;

// What a command of the users and groups page asks the view to do besides its notices.
struct UsersGroupsIntroResult {
    enum class Move {
        Stay,
        NextPage,      // the virtual file system page
        PreviousPage,  // the more options page
        EndProgram,    // Cancel: exit status 0, nothing written
    };
    Move move = Move::Stay;
    bool showPath = false;         // copy path() into the path box
    bool openUserManager = false;  // run the user management dialog now
};
// One message box at most: the users file could not be read (error); a path longer than
// the paths hold (error); a line Finish would not write back split (warning).
using UsersGroupsIntroOutcome = ModelOutcome<UsersGroupsIntroResult>;

// Page 3 of the design: chooses the users file the new server uses, loads it into
// UserLines and opens the user management dialog on request.
class UsersGroupsIntroModel {
public:
    // `currentFolder`: where the page looks for its files; by default the process's
    // current folder at the time of each search.
    explicit UsersGroupsIntroModel(WizardState& state,
                                   std::optional<std::filesystem::path> currentFolder = {});

    UsersGroupsIntroOutcome Open(FilePrompts& prompts);
    UsersGroupsIntroOutcome SetupUsersAndGroups(const std::string& pathBox, FilePrompts& prompts);
    UsersGroupsIntroOutcome Browse(FilePrompts& prompts);
    UsersGroupsIntroOutcome Next(const std::string& pathBox);
    UsersGroupsIntroOutcome Back(const std::string& pathBox);  // also Esc and the close box
    UsersGroupsIntroOutcome Cancel();

    // The page value shown in the path box.
    const std::string& path() const { return path_; }

    // The one file of `pattern` in the current folder. The first file found (by name) is
    // stored in `target` at once; true only when it is the only one.
    bool FindSingleFile(std::string_view pattern, std::string& target) const;

private:
    std::filesystem::path Folder() const;
    std::optional<UsersGroupsIntroOutcome> ChooseFile(DataFileKind kind, FilePrompts& prompts);
    std::optional<UsersGroupsIntroOutcome> TakePath(const std::string& pathBox);
    std::optional<UsersGroupsIntroOutcome> LoadUserLines();
    UsersGroupsIntroOutcome Leave(const std::string& pathBox, UsersGroupsIntroOutcome::Move move);

    WizardState& state_;
    std::optional<std::filesystem::path> folder_;
    std::string path_;
    std::optional<LongLine> announced_;  // told once per file and line, not on every move
};

}  // namespace ftpd
