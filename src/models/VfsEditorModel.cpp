#include "models/VfsEditorModel.h"

#include <system_error>
#include <unordered_set>
#include <utility>

#include "formats/DataFiles.h"
#include "formats/FileError.h"
#include "formats/FileLock.h"
#include "formats/FileStamp.h"
#include "formats/FormatLimits.h"
#include "formats/GetField.h"
#include "formats/LineList.h"
#include "models/UserManagerFiles.h"
#include "models/VfsMountRules.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

// Reads a line-list file into a fresh list; a missing file gives no lines.
LineList ReadFresh(const std::string& path) {
    LineList lines;
    if (!path.empty()) ReadLineList(path, lines);
    return lines;
}

std::optional<FormatProblem> CheckFilePath(const std::string& path) {
    return CheckMaxBytes(Field::VfsFilePath, path, kMaxPathBytes);
}

}  // namespace

VfsEditorModel::VfsEditorModel(WizardState& state, std::filesystem::path workingDirectory,
                               FilePrompts& prompts)
    : state_(state), workingDirectory_(std::move(workingDirectory)), prompts_(prompts) {}

std::string VfsEditorModel::TitlePath() const {
    return fileMode_ && hasOwnFile_ ? state_.vfsFilePath : std::string();
}

VfsOutcome VfsEditorModel::Opening() {
    treeShown_ = true;
    keepsVfsLines_ = true;
    VfsOutcome outcome;
    // A design started from a definition edits the mount points it already has, and keeps
    // them when the editor is cancelled.
    const bool fromSource = !fileMode_ && !state_.designSource.empty() && !state_.vfsLines.empty();
    std::vector<std::string> sourceLines;
    if (fromSource)
        sourceLines = state_.vfsLines.Lines();
    else
        state_.vfsLines.Clear();
    FillOwnerBoxes(outcome);
    if (fromSource) {
        AssignMounts(std::move(sourceLines));
        mounts_.Select(0);
        ShowSelected();
        return outcome;
    }
    LoadMountList(outcome);
    return outcome;
}

VfsOutcome VfsEditorModel::OpeningWithoutUsersFile() {
    treeShown_ = false;  // a command shows no tree
    keepsVfsLines_ = false;
    VfsOutcome outcome;
    state_.vfsLines.Clear();
    SetOwnerBoxes({}, {});
    LoadMountList(outcome);
    return outcome;
}

void VfsEditorModel::FillOwnerBoxes(VfsOutcome& outcome) {
    try {
        state_.userLines = ReadFresh(state_.userFilePath);
    } catch (const FileError& error) {
        // UserLines keeps what it held: the design may still write it.
        outcome.notices.push_back(ModelNotice::Of(error));
    }
    // Each owner once. Names are nearly all distinct, so the box drops the few repeats
    // once sorted; groups repeat on almost every record, so they are dropped on the way.
    PackedEntries users;
    users.Reserve(0, state_.userLines.size());  // a name a record: the places never move
    PackedEntries groups;
    std::unordered_set<std::string_view> seenGroups;
    for (const std::string_view record : state_.userLines) {
        // An empty name owns nothing; a record without a group field offers no group.
        if (const std::string_view name = UserNameField(record); !name.empty()) users.Add(name);
        std::string_view group;
        GetField(3, record, group, ':');
        if (!group.empty() && seenGroups.insert(group).second) groups.Add(group);
    }
    ownerUsers_.AssignDistinct(std::move(users));
    ownerGroups_.AssignDistinct(std::move(groups));
    SelectFirstOwners();
}

void VfsEditorModel::SetOwnerBoxes(const std::vector<std::string>& users,
                                   const std::vector<std::string>& groups) {
    ownerUsers_.Assign(users);
    ownerGroups_.Assign(groups);
    SelectFirstOwners();
}

void VfsEditorModel::SelectFirstOwners() {
    ownerUsers_.Select(0);
    ownerGroups_.Select(0);
    const std::optional<std::string_view> user = ownerUsers_.SelectedEntry();
    const std::optional<std::string_view> group = ownerGroups_.SelectedEntry();
    fields_.ownerUser = user ? std::string(*user) : kDefaultOwner;
    fields_.ownerGroup = group ? std::string(*group) : kDefaultOwner;
}

void VfsEditorModel::LoadMountList(VfsOutcome& outcome) {
    longLine_.reset();
    if (fileMode_) {
        // The file's entries go straight into the list, which drops repeats once sorted:
        // the lines as the line-list reader takes them, in the block the file was read into.
        PackedEntries lines;
        try {
            // Taken before the read: a write during the read makes Save ask, not lose it.
            stamp_ = StampOf(state_.vfsFilePath);
            longLine_ = ReadPackedEntries(state_.vfsFilePath, lines);
            hasOwnFile_ = !state_.vfsFilePath.empty();
            if (longLine_) outcome.notices.push_back(ModelNotice::LongLineKept(*longLine_));
        } catch (const FileError& error) {
            // Not read, so not to be replaced unasked: OK and Save ask for a name first.
            outcome.notices.push_back(ModelNotice::Of(error));
            hasOwnFile_ = false;
            longLine_.reset();
            lines = {};
        }
        AssignPackedMounts(std::move(lines), true);
        if (!mounts_.empty()) {
            mounts_.Select(0);
            ShowSelected();
        }
        return;
    }
    const std::string& root = state_.definition.rootDirectory;
    if (root.empty()) {
        AssignMounts({});
        return;
    }
    MountLine mount;
    mount.physicalPath = root;
    mount.virtualPath = "/";
    mount.ownerUser = fields_.ownerUser;
    mount.ownerGroup = fields_.ownerGroup;
    mount.permissionDigits = "755";
    if (auto problem = CheckMountLine(mount)) {
        outcome.notices.push_back(ModelNotice::Of(std::move(*problem)));
        AssignMounts({});
        return;
    }
    AssignMounts({EditorRootMountLine(root, fields_.ownerUser, fields_.ownerGroup)});
    mounts_.Select(0);
    // Its owners came from the boxes (or are "default", which names no user): nothing to add.
    ShowSelected(false);
}

VfsOutcome VfsEditorModel::SelectLine(long row) {
    mounts_.Select(row);
    ShowSelected();
    return {};
}

void VfsEditorModel::SelectOwnerUser(long index) {
    ownerUsers_.Select(index);
    const std::optional<std::string_view> entry = ownerUsers_.SelectedEntry();
    fields_.ownerUser = entry ? std::string(*entry) : std::string();
}

void VfsEditorModel::SelectOwnerGroup(long index) {
    ownerGroups_.Select(index);
    const std::optional<std::string_view> entry = ownerGroups_.SelectedEntry();
    fields_.ownerGroup = entry ? std::string(*entry) : std::string();
}

long VfsEditorModel::OfferOwnerUser(std::string_view name) {
    const long row = ownerUsers_.Find(name);
    return row >= 0 ? row : static_cast<long>(ownerUsers_.Insert(name));
}

long VfsEditorModel::OfferOwnerGroup(std::string_view name) {
    const long row = ownerGroups_.Find(name);
    return row >= 0 ? row : static_cast<long>(ownerGroups_.Insert(name));
}

// Showing a line: every field from the selected line, replacing what the controls held.
void VfsEditorModel::ShowSelected(bool addMissingOwners) {
    const std::optional<std::string_view> selected = mounts_.SelectedEntry();
    if (!selected) return;
    const MountLine line = ParseMountLine(*selected);
    fields_.physicalPath = line.physicalPath;
    fields_.virtualPath = line.virtualPath;
    if (const auto permissions = ParsePermissionDigits(line.permissionDigits)) {
        fields_.permissions = *permissions;
    }
    fields_.inherit = line.inherit;

    const auto selectOwner = [addMissingOwners](SortedList& box, const std::string& name) {
        if (name.empty()) {  // a line without the field: nothing to select
            box.Select(-1);
            return std::string();
        }
        long index = box.Find(name);
        if (index < 0 && addMissingOwners) index = static_cast<long>(box.Insert(name));
        box.Select(index);
        return name;
    };
    fields_.ownerUser = selectOwner(ownerUsers_, line.ownerUser);
    fields_.ownerGroup = selectOwner(ownerGroups_, line.ownerGroup);
}

VfsOutcome VfsEditorModel::Add(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    AddLine(outcome);
    return outcome;
}

// Add with the field values taken; false when it refused them.
bool VfsEditorModel::AddLine(VfsOutcome& outcome) {
    const std::optional<std::string> line = MakeMountLine(
        fields_, ownerUsers_.SelectedEntry(), ownerGroups_.SelectedEntry(), outcome);
    if (!line) return false;
    if (const long existing = FirstWithVirtualPath(fields_.virtualPath); existing >= 0) {
        mounts_.Select(existing);
        ShowSelected();
        outcome.notices.push_back(ModelNotice::Of(VfsMessage::VirtualPathExists));
        return false;
    }
    InsertMount(*line);
    return true;
}

VfsOutcome VfsEditorModel::Delete(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    const long selected = mounts_.selected();
    if (selected < 0) return outcome;
    if (IsRootMountLine(*mounts_.SelectedEntry())) {
        outcome.notices.push_back(ModelNotice::Of(VfsMessage::RootNotDeletable));
        ShowSelected();
        return outcome;
    }
    RemoveMount(static_cast<std::size_t>(selected));
    return outcome;
}

VfsOutcome VfsEditorModel::Update(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    const long selected = mounts_.selected();
    if (selected < 0) return outcome;
    const std::string line(*mounts_.SelectedEntry());
    if (MovesRoot(line, fields_.virtualPath)) {
        outcome.notices.push_back(ModelNotice::Of(VfsMessage::RootNotMovable));
        ShowSelected();
        return outcome;
    }
    RemoveMount(static_cast<std::size_t>(selected));
    if (!AddLine(outcome)) {
        // A refused update keeps the line it was meant to change.
        const bool otherShown = mounts_.selected() >= 0;  // message 136 shows the other line
        InsertMount(line);
        if (!otherShown) mounts_.Select(mounts_.Find(line));
    }
    return outcome;
}

VfsOutcome VfsEditorModel::Ok(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    CollectIntoVfsLines();
    if (fileMode_ && WriteVfsFile(outcome) != WriteResult::Written) return outcome;
    fileMode_ = false;
    outcome.accepted = true;
    return outcome;
}

VfsOutcome VfsEditorModel::Open(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    const auto vfsPath = prompts_.AskToOpen(DataFileKind::Vfs, state_.vfsFilePath);
    if (!vfsPath) return outcome;
    if (auto problem = CheckFilePath(*vfsPath)) {
        outcome.notices.push_back(ModelNotice::Of(std::move(*problem)));
        return outcome;
    }

    std::string userPath;
    const auto found = FindDataFiles(workingDirectory_, "*.user");
    if (found.size() == 1) {
        userPath = found.front().string();
    } else {
        const auto chosen = prompts_.AskToOpen(DataFileKind::Users, state_.userFilePath);
        // Cancelled: nothing is opened and both paths stay, so a later Save cannot write
        // this list over the file that was about to be opened.
        if (!chosen) return outcome;
        userPath = chosen->empty() ? (workingDirectory_ / "default.user").string() : *chosen;
    }
    if (auto problem = CheckMaxBytes(Field::VfsUsersFilePath, userPath, kMaxPathBytes)) {
        outcome.notices.push_back(ModelNotice::Of(std::move(*problem)));
        return outcome;
    }
    state_.vfsFilePath = *vfsPath;
    state_.userFilePath = userPath;
    AssignMounts({});
    ownerUsers_.Clear();
    ownerGroups_.Clear();
    fileMode_ = true;
    return Opening();
}

VfsOutcome VfsEditorModel::New() {
    AssignMounts({});
    longLine_.reset();
    ownerUsers_.Clear();
    ownerGroups_.Clear();
    fields_ = VfsFields{};
    fileMode_ = true;  // VfsFilePath stays: Save replaces the file last opened
    return {};
}

VfsOutcome VfsEditorModel::Save(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    if (keepsVfsLines_) CollectIntoVfsLines();
    if (fileMode_) WriteVfsFile(outcome);
    return outcome;
}

VfsOutcome VfsEditorModel::SaveAs(const VfsFields& controls) {
    fields_ = controls;
    VfsOutcome outcome;
    const auto chosen = prompts_.AskToSave(DataFileKind::Vfs, state_.vfsFilePath);
    if (!chosen) return outcome;
    if (auto problem = CheckFilePath(*chosen)) {
        outcome.notices.push_back(ModelNotice::Of(std::move(*problem)));
        return outcome;
    }
    const std::string previous = state_.vfsFilePath;
    const bool hadOwnFile = hasOwnFile_;
    state_.vfsFilePath = *chosen;
    hasOwnFile_ = true;
    CollectIntoVfsLines();
    // The chooser asked before replacing a file: no question about changes here.
    if (fileMode_ && WriteWithStamp(*chosen, outcome) != WriteResult::Written) {
        state_.vfsFilePath = previous;  // the old name still names what is on disk
        hasOwnFile_ = hadOwnFile;
    }
    return outcome;
}

VfsEditorModel::WriteResult VfsEditorModel::WriteVfsFile(VfsOutcome& outcome) {
    if (longLine_) {  // refused before any chooser
        outcome.notices.push_back(ModelNotice::LongLineRefused(*longLine_));
        return WriteResult::Failed;
    }
    if (!hasOwnFile_) {
        // No file of its own yet (New from wizard mode, or a file that could not be read):
        // ask for the name rather than replace whatever VfsFilePath happens to name.
        const auto chosen = prompts_.AskToSave(DataFileKind::Vfs, state_.vfsFilePath);
        if (!chosen) return WriteResult::Cancelled;
        if (auto problem = CheckFilePath(*chosen)) {
            outcome.notices.push_back(ModelNotice::Of(std::move(*problem)));
            return WriteResult::Failed;
        }
        const WriteResult result = WriteWithStamp(*chosen, outcome);
        if (result == WriteResult::Written) {
            state_.vfsFilePath = *chosen;
            hasOwnFile_ = true;
        }
        return result;
    }
    // The list was read when the file was opened; another program may have written the
    // file since. The lock is not held while the administrator answers.
    const std::string path = state_.vfsFilePath;
    try {
        FileLock lock(path);
        if (StampOf(path) == stamp_) return WriteWithStamp(path, outcome);
    } catch (const FileError& error) {
        outcome.notices.push_back(ModelNotice::Of(error));
        return WriteResult::Failed;
    }
    switch (prompts_.AskFileChanged(path)) {
    case FilePrompts::ChangedFileAnswer::Overwrite: return WriteWithStamp(path, outcome);
    case FilePrompts::ChangedFileAnswer::Reload:
        state_.vfsLines.Clear();
        LoadMountList(outcome);
        return WriteResult::Cancelled;
    case FilePrompts::ChangedFileAnswer::Cancel: break;
    }
    return WriteResult::Cancelled;
}

VfsEditorModel::WriteResult VfsEditorModel::WriteWithStamp(const std::string& path,
                                                           VfsOutcome& outcome) {
    try {
        FileLock lock(path);
        // The pieces of an over-long line went into the list: it is never written back.
        if (longLine_) throw LongLineError(path, *longLine_);
        // Straight from the list box, as its lines would go into VfsLines and out.
        WriteListBoxLines(mounts_.entries(), path);
        stamp_ = StampOf(path);
    } catch (const LongLineError& error) {
        outcome.notices.push_back(ModelNotice::LongLineRefused(error.longLine()));
        return WriteResult::Failed;
    } catch (const FileError& error) {
        outcome.notices.push_back(ModelNotice::Of(error));
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

void VfsEditorModel::CollectIntoVfsLines() {
    state_.vfsLines.Clear();
    CollectListBoxLines(mounts_.entries(), state_.vfsLines);
    // The pieces went through the list box: the list still must not be written.
    state_.vfsLines.SetLongLine(longLine_);
}

void VfsEditorModel::InsertMount(const std::string& line) {
    mounts_.Insert(line);
    if (treeShown_) tree_.AddLine(line);
}

void VfsEditorModel::RemoveMount(std::size_t row) {
    if (!treeShown_) {
        mounts_.RemoveAt(row);
        return;
    }
    const std::string line(mounts_[row]);
    mounts_.RemoveAt(row);
    tree_.RemoveLine(line);
}

void VfsEditorModel::AssignMounts(const std::vector<std::string>& lines, bool dropRepeats) {
    AssignPackedMounts(PackEntries(lines), dropRepeats);
}

void VfsEditorModel::AssignPackedMounts(PackedEntries lines, bool dropRepeats) {
    if (dropRepeats)
        mounts_.AssignDistinct(std::move(lines));
    else
        mounts_.Assign(std::move(lines));
    // The tree sorts a node's lines itself, so the list's order serves as well as the file's.
    if (treeShown_) tree_.Reset(mounts_.entries());
}

// The first line of the list, from the top, whose virtual path equals `virtualPath`. A
// scan without copies: a hundred thousand lines take well under a millisecond.
long VfsEditorModel::FirstWithVirtualPath(std::string_view virtualPath) const {
    for (std::size_t row = 0; row < mounts_.size(); ++row) {
        const std::string_view line = mounts_[row];
        // Only as far as field 1: the whole line's separators, as the parser finds them,
        // cost this scan twice the time.
        std::string_view field;  // a line without the field has an empty one
        GetField(1, line, field, '|');
        if (field == virtualPath) return static_cast<long>(row);
    }
    return -1;
}

}  // namespace ftpd
