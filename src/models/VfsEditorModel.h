#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/FileStamp.h"
#include "formats/MountLine.h"
#include "models/FilePrompts.h"
#include "models/ModelOutcome.h"
#include "lists/SortedList.h"
#include "models/VfsMessage.h"
#include "models/VfsTreeModel.h"

namespace ftpd {

struct WizardState;

// The values the dialog exchanges with its controls, all at once.
struct VfsFields {
    std::string physicalPath;
    std::string virtualPath;
    Permissions permissions;
    bool inherit = false;
    std::string ownerUser;   // the owner user box's text
    std::string ownerGroup;  // the owner group box's text

    bool operator==(const VfsFields&) const = default;
};

// What a command asks the view to do besides showing the model again and its notices.
struct VfsResult {
    bool accepted = false;  // OK: the dialog closes
};
using VfsOutcome = ModelOutcome<VfsResult>;

// The virtual file system editor: a sorted list of mount lines, the fields of one of them,
// owner boxes filled from the users file, and a file menu. In wizard mode it hands its list
// to the design through VfsLines; in file mode it also writes VfsFilePath.
//
// After every command the view shows fields(), the selections of the three lists and the
// title again; the lists and the tree report their own changes through observers.
class VfsEditorModel {
public:
    VfsEditorModel(WizardState& state, std::filesystem::path workingDirectory,
                   FilePrompts& prompts);

    // The caller sets file mode before Opening; Open and New set it, OK clears it.
    void SetFileMode(bool on) { fileMode_ = on; }
    bool fileMode() const { return fileMode_; }

    // Run when the dialog is shown (and again by Open).
    VfsOutcome Opening();
    // The way in for one command run from a script that names its owners itself: Opening
    // without reading the users file, so the owner boxes start empty and hold only the
    // owners the command shows or offers; and without the tree, which only a view shows.
    VfsOutcome OpeningWithoutUsersFile();
    // The administrator selected `row` of the mount list (-1: none): that line is shown.
    VfsOutcome SelectLine(long row);
    // The administrator picked an entry of an owner box (-1: none).
    void SelectOwnerUser(long index);
    void SelectOwnerGroup(long index);
    // Adds `name` to an owner box unless it is there (as showing a line adds an owner the
    // users file lacks) and returns its row, for a caller that names an owner directly.
    long OfferOwnerUser(std::string_view name);
    long OfferOwnerGroup(std::string_view name);

    VfsOutcome Add(const VfsFields& controls);
    VfsOutcome Delete(const VfsFields& controls);
    VfsOutcome Update(const VfsFields& controls);
    VfsOutcome Ok(const VfsFields& controls);
    VfsOutcome Open(const VfsFields& controls);
    VfsOutcome New();
    VfsOutcome Save(const VfsFields& controls);
    VfsOutcome SaveAs(const VfsFields& controls);
    // Cancel, Esc and the close box write nothing and change nothing: the view just closes.

    const VfsFields& fields() const { return fields_; }
    const SortedList& mountList() const { return mounts_; }
    const SortedList& ownerUsers() const { return ownerUsers_; }
    const SortedList& ownerGroups() const { return ownerGroups_; }
    const VfsTreeModel& tree() const { return tree_; }
    // The row of the first line, from the top, whose virtual path is `virtualPath`; -1
    // when there is none.
    long FirstWithVirtualPath(std::string_view virtualPath) const;

    void SetMountListObserver(SortedListObserver* observer) { mounts_.SetObserver(observer); }
    void SetOwnerUsersObserver(SortedListObserver* observer) { ownerUsers_.SetObserver(observer); }
    void SetOwnerGroupsObserver(SortedListObserver* observer) {
        ownerGroups_.SetObserver(observer);
    }
    void SetTreeObserver(VfsTreeObserver* observer) { tree_.SetObserver(observer); }

    // The file being edited, for the window title; empty in wizard mode and while the
    // editor has no file of its own (New from wizard mode).
    std::string TitlePath() const;

private:
    enum class WriteResult { Written, Cancelled, Failed };

    void ShowSelected(bool addMissingOwners = true);
    void FillOwnerBoxes(VfsOutcome& outcome);
    void SetOwnerBoxes(const std::vector<std::string>& users,
                       const std::vector<std::string>& groups);
    void SelectFirstOwners();
    void LoadMountList(VfsOutcome& outcome);
    bool AddLine(VfsOutcome& outcome);
    void InsertMount(const std::string& line);
    void RemoveMount(std::size_t row);
    void AssignMounts(const std::vector<std::string>& lines, bool dropRepeats = false);
    void AssignPackedMounts(PackedEntries lines, bool dropRepeats);
    void CollectIntoVfsLines();
    WriteResult WriteVfsFile(VfsOutcome& outcome);
    WriteResult WriteWithStamp(const std::string& path, VfsOutcome& outcome);

    WizardState& state_;
    std::filesystem::path workingDirectory_;
    FilePrompts& prompts_;
    bool fileMode_ = false;
    bool treeShown_ = true;
    // Whether Save hands the list to the design (VfsLines) too; a command run from a
    // script only writes its file.
    bool keepsVfsLines_ = true;
    // Whether VfsFilePath is the file this editor read (or was told to create) or saved:
    // only then may OK and Save replace it without asking for a name.
    bool hasOwnFile_ = false;
    // The file as it was when this editor last read or wrote it.
    FileStamp stamp_;
    VfsFields fields_;
    SortedList mounts_{SortedList::Repeats::Keep};
    SortedList ownerUsers_{SortedList::Repeats::Keep};
    SortedList ownerGroups_{SortedList::Repeats::Keep};
    VfsTreeModel tree_;
    // The over-long line of the file read in file mode: its pieces are in the list, so the
    // list is never written back.
    std::optional<LongLine> longLine_;
};

}  // namespace ftpd
