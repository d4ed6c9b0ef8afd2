#include "models/UsersGroupsIntroModel.h"

#include <system_error>
#include <utility>
#include <vector>

#include "formats/DataFiles.h"
#include "models/LocateDataFile.h"
#include "models/UserManagerFiles.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using Outcome = UsersGroupsIntroOutcome;

Outcome BadValue(FormatProblem problem) { return Outcome::Of(ModelNotice::Of(std::move(problem))); }

Field PathName(DataFileKind kind) {
    return kind == DataFileKind::Users ? Field::UsersFilePath : Field::AllowFilePath;
}

}  // namespace

UsersGroupsIntroModel::UsersGroupsIntroModel(WizardState& state,
                                             std::optional<std::filesystem::path> currentFolder)
    : state_(state), folder_(std::move(currentFolder)) {}

// Without a folder given at construction, the process's current folder is looked up on each call,
// so a later change of it is followed. The error_code overload keeps a failed lookup from
// throwing; an empty path reports it instead.
std::filesystem::path UsersGroupsIntroModel::Folder() const {
    if (folder_) return *folder_;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
}

// True only for exactly one match. With two matches `target` is still set to the first one found
// and the result is false, so the administrator is asked, and cancelling that chooser leaves the
// first match in use. No match, or a path too long, leaves `target` as it was.
bool UsersGroupsIntroModel::FindSingleFile(std::string_view pattern, std::string& target) const {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) return false;
    const std::vector<std::filesystem::path> found = FindDataFiles(folder, pattern);
    if (found.empty()) return false;
    const std::string first = (folder / found.front().filename()).string();
    // A path the global paths cannot hold is never stored; the administrator is asked.
    if (first.size() > kMaxPathBytes) return false;
    target = first;
    return found.size() == 1;
}

// An empty result covers a file found, a file chosen and a cancelled chooser alike; only a chosen
// path over the limit gives a value, and then the target keeps what it held before the chooser
// opened.
std::optional<Outcome> UsersGroupsIntroModel::ChooseFile(DataFileKind kind, FilePrompts& prompts) {
    std::string& target = kind == DataFileKind::Users ? state_.userFilePath : state_.allowFilePath;
    // A design started from a definition uses the files it names, found or not.
    if (!state_.designSource.empty() && !target.empty()) return std::nullopt;
    if (FindSingleFile(TypeOf(kind).pattern, target)) return std::nullopt;
    prompts.ShowNotFound(kind);
    const std::optional<std::string> chosen = prompts.AskToOpen(kind, std::string());
    if (!chosen) return std::nullopt;  // cancelling keeps the path in use
    if (auto problem = CheckMaxBytes(PathName(kind), *chosen, kMaxPathBytes))
        return BadValue(std::move(*problem));
    target = *chosen;
    return std::nullopt;
}

// The check comes first, so a refused text changes neither `path_` nor the shared state.
std::optional<Outcome> UsersGroupsIntroModel::TakePath(const std::string& pathBox) {
    if (auto problem = CheckMaxBytes(PathName(DataFileKind::Users), pathBox, kMaxPathBytes))
        return BadValue(std::move(*problem));
    path_ = pathBox;
    state_.userFilePath = path_;
    return std::nullopt;
}

std::optional<Outcome> UsersGroupsIntroModel::LoadUserLines() {
    std::optional<LongLine> longLine;
    try {
        longLine = ReadDataFile(state_.userFilePath, state_.userLines);
    } catch (const FileError& error) {
        return Outcome::Of(ModelNotice::Of(error));
    }
    if (!longLine) return std::nullopt;
    std::error_code error;  // the same file, though named by another path
    const bool told = announced_ && announced_->lineNumber == longLine->lineNumber &&
                      announced_->bytes == longLine->bytes &&
                      (announced_->file == longLine->file ||
                       std::filesystem::equivalent(announced_->file, longLine->file, error));
    announced_ = longLine;
    if (told) return std::nullopt;
    return Outcome::Of(ModelNotice::LongLineKept(std::move(*longLine)));
}

// The file is read even when the chosen path was refused, since the state may still name an
// earlier one. With two notices, the refusal is the one shown.
Outcome UsersGroupsIntroModel::Open(FilePrompts& prompts) {
    std::optional<Outcome> refused = ChooseFile(DataFileKind::Users, prompts);
    path_ = state_.userFilePath;
    std::optional<Outcome> failed = LoadUserLines();
    Outcome outcome = refused ? *refused : failed ? *failed : Outcome{};
    outcome.showPath = true;
    return outcome;
}

Outcome UsersGroupsIntroModel::SetupUsersAndGroups(const std::string& pathBox,
                                                   FilePrompts& prompts) {
    if (auto refused = TakePath(pathBox)) return *refused;
    if (state_.userFilePath.empty()) {
        if (auto refused = ChooseFile(DataFileKind::Users, prompts)) return *refused;
    }
    if (auto refused = ChooseFile(DataFileKind::Allow, prompts)) return *refused;
    const std::filesystem::path folder = Folder();
    // Still empty here means that nothing was found and the chooser was cancelled. Only the name
    // is set; no file is created at this point.
    if (state_.userFilePath.empty()) state_.userFilePath = (folder / "default.user").string();
    if (state_.allowFilePath.empty()) state_.allowFilePath = (folder / "default.allow").string();
    Outcome outcome;
    outcome.openUserManager = true;
    return outcome;
}

Outcome UsersGroupsIntroModel::Browse(FilePrompts& prompts) {
    const std::optional<std::string> chosen = prompts.AskToOpen(DataFileKind::Users, std::string());
    if (!chosen) return Outcome{};
    // The new path is stored before the file is read, so it stays in use and is shown even when
    // reading fails.
    if (auto refused = TakePath(*chosen)) return *refused;
    Outcome outcome = LoadUserLines().value_or(Outcome{});
    outcome.showPath = true;
    return outcome;
}

Outcome UsersGroupsIntroModel::Leave(const std::string& pathBox, Outcome::Move move) {
    if (auto refused = TakePath(pathBox)) return *refused;
    std::optional<Outcome> loaded = LoadUserLines();
    if (loaded && loaded->stopped()) return *loaded;
    Outcome outcome = loaded.value_or(Outcome{});  // a warning lets the page go on
    outcome.move = move;
    return outcome;
}

Outcome UsersGroupsIntroModel::Next(const std::string& pathBox) {
    return Leave(pathBox, Outcome::Move::NextPage);
}

Outcome UsersGroupsIntroModel::Back(const std::string& pathBox) {
    return Leave(pathBox, Outcome::Move::PreviousPage);
}

Outcome UsersGroupsIntroModel::Cancel() {
    Outcome outcome;
    outcome.move = Outcome::Move::EndProgram;
    return outcome;
}

}  // namespace ftpd
