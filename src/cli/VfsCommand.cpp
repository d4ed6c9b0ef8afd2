/*
 * Builds the "vfs" command and runs its five subcommands. CLI11 fills an options struct, and a
 * callback hands it to the matching Run function. Add, update and delete lock the mount file,
 * survey it with VfsFileEdit and stream the changed file out; when the survey or the selected line
 * does not allow that, they hand the same options to a twin function that works through VfsSession
 * and the editor's model. The two ways must therefore give the same messages and the same results.
 * Listing opens the model without a lock, while the access question scans the users file for one
 * record and then passes the mount lines through an AccessDecider.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DataFileChoice.h"
#include "cli/Errors.h"
#include "cli/Json.h"
#include "cli/NoChoosers.h"
#include "cli/Reports.h"
#include "cli/UserSession.h"
#include "cli/VfsAccess.h"
#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/FileLock.h"
#include "formats/GetField.h"
#include "formats/LineList.h"
#include "formats/UserRecord.h"
#include "models/UserManagerFiles.h"
#include "models/VfsEditorModel.h"
#include "models/VfsFileEdit.h"
#include "models/VfsMountRules.h"
#include "models/WizardState.h"

namespace ftpd::cli {
namespace {
namespace fs = std::filesystem;

// The file choices that the subcommands have in common. CLI11 keeps references to these members
// from registration until the command line is parsed, so the object must stay at one address and
// outlive the parse; AddVfsCommand sees to that with shared pointers.
struct VfsOptions {
    std::optional<std::string> vfsFile;
    std::optional<std::string> usersFile;
    bool noUsersFile = false;

    void AddFileOptions(CLI::App& command) {
        command
            .add_option(
                "--vfs-file", vfsFile,
                Utf8(CliTr::tr("The virtual file system file (*.vfs); by default the one *.vfs "
                               "file of the current folder")))
            ->type_name("FILE");
        auto* users = command.add_option(
            "--users-file", usersFile,
            Utf8(CliTr::tr(
                "The users and groups file whose users and groups may own mount points; by "
                "default the one *.user file of the current folder")));
        // The option's pointer is kept so that the flag below can exclude it: giving both
        // --users-file and --no-users-file is a parse error, and no order of preference between
        // them is needed.
        users->type_name("FILE");
        command
            .add_flag("--no-users-file", noUsersFile,
                      Utf8(CliTr::tr("Use no users file: any owner name is taken as given")))
            ->excludes(users);
    }
    std::string Vfs() const { return RequiredDataFile(vfsFile, "*.vfs", "--vfs-file"); }
    // Nullopt means that owner names go unchecked. Adding, updating, deleting and listing can work
    // that way; RunAccess cannot and refuses it.
    std::optional<std::string> users() const {
        if (noUsersFile) return std::nullopt;
        return OptionalDataFile(usersFile, "*.user");
    }
};

// True for an owner that was given and is a real name. Both an option left out and the word
// "default" give false, so callers that must tell those two apart look at the optional itself.
bool Named(const std::optional<std::string>& owner) { return owner && *owner != kDefaultOwner; }

// With a users file, a named owner must be one of its users (groups); "default" names
// none. One pass over the file that keeps nothing of it.
void RequireKnownOwners(const std::optional<std::string>& usersFile,
                        const std::optional<std::string>& user,
                        const std::optional<std::string>& group) {
    // The users file is not opened when there is nothing to check, so "--owner default" works even
    // if that file cannot be read.
    if (!usersFile || (!Named(user) && !Named(group))) return;
    bool userKnown = false;
    bool groupKnown = false;
    try {
        std::string_view field;
        ScanFileEntries(*usersFile, [&](std::string_view entry) {
            // An empty name is never looked for and so stays unknown: with a users file, --owner
            // "" ends in the error below. Without the guard on the group, a record with an empty
            // group field could make "" pass as a known group.
            if (Named(user) && !user->empty() && IsRecordOf(entry, *user)) userKnown = true;
            if (Named(group) && !group->empty() && GetField(3, entry, field, ':') &&
                field == *group)
                groupKnown = true;
        });
    } catch (const FileError& error) {
        // A read failure becomes the command's own error type, with the text for the file error,
        // so the caller sees one kind of exception whether the file or the name is at fault.
        throw CommandFailed(Utf8(FileErrorText(error)));
    }
    if (Named(user) && !userKnown) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("“%1” is not a user of %2")), {*user, *usersFile}));
    }
    if (Named(group) && !groupKnown) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("“%1” is not a group of %2")), {*group, *usersFile}));
    }
}

// The owner a named option picks: none for "default".
std::optional<std::string_view> Picked(const std::optional<std::string>& owner) {
    if (!Named(owner)) return std::nullopt;
    // The view points into the caller's option string and copies nothing, so the options must live
    // as long as the result is used.
    return std::string_view(*owner);
}

// The editor opened in file mode, as the welcome screen's Edit action opens it.
class VfsSession {
public:
    // Opens the model on the chosen files. The initialisers run in the order the members are
    // declared: usersFile_ is set before the body copies it into state_, and state_, ignored_ and
    // prompts_ exist before model_ is given them.
    explicit VfsSession(const VfsOptions& options, SessionUse use = SessionUse::Read)
        : usersFile_(options.users()), model_(state_, fs::current_path(ignored_), prompts_) {
        state_.vfsFilePath = options.Vfs();
        state_.userFilePath = usersFile_.value_or(std::string());
        // The lock must be taken before the opening below reads the file; otherwise another
        // process could change it between the read and the lock, and Save would write over that
        // change. A reading session takes no lock.
        if (use == SessionUse::Change) lock_.emplace(state_.vfsFilePath);
        model_.SetFileMode(true);
        // The users file is read only to check an owner the command names.
        ReportNotices(model_.OpeningWithoutUsersFile().notices,
                      Utf8(CliTr::tr("the files cannot be opened; nothing was changed")));
    }

    VfsEditorModel& model() { return model_; }
    const std::string& vfsFile() const { return state_.vfsFilePath; }

    // The index of the first mount line with this virtual path, negative when there is none. Rows
    // count within the model's current list, so an index should not be kept across an Add, Update
    // or Delete.
    long RowOf(std::string_view virtualPath) const {
        return model_.FirstWithVirtualPath(virtualPath);
    }
    // Makes a missing line an error. DeleteInEditor asks RowOf first because it treats a missing
    // line as success.
    void SelectExisting(std::string_view virtualPath) {
        const long row = RowOf(virtualPath);
        if (row < 0) {
            throw CommandFailed(Fill(Utf8(CliTr::tr("no mount line has the virtual path %1 in %2")),
                                     {virtualPath, state_.vfsFilePath}));
        }
        model_.SelectLine(row);
    }

    // Picks `name` in an owner box; "default" picks none. With a users file the name must
    // be one of its users (groups); without one any name is taken.
    void ChooseOwners(const std::optional<std::string>& user,
                      const std::optional<std::string>& group) {
        // Both names are checked before either is chosen, so an unknown group does not leave the
        // model with only the new user selected.
        RequireKnownOwners(usersFile_, user, group);
        // An option left out leaves the model's selection alone. On an update that keeps the owner
        // of the selected line; on an add it keeps the "none" that AddInEditor set beforehand.
        if (user) Choose(*user, false);
        if (group) Choose(*group, true);
    }

    // Saves with the fields the model holds now, after its Add, Update or Delete, and not with the
    // copy the caller edited.
    void Save() { ReportNotices(model_.Save(model_.fields()).notices); }

private:
    void Choose(const std::string& name, bool group) {
        if (name == kDefaultOwner) {
            // Row -1 means no owner is selected. "default" must not go through the Offer calls
            // below, which would treat it as a user's or group's name.
            group ? model_.SelectOwnerGroup(-1) : model_.SelectOwnerUser(-1);
            return;
        }
        if (group)
            model_.SelectOwnerGroup(model_.OfferOwnerGroup(name));
        else
            model_.SelectOwnerUser(model_.OfferOwnerUser(name));
    }

    // Declared first, so it is destroyed last: the lock is let go only after the model and its
    // state are gone.
    std::optional<FileLock> lock_;
    std::error_code ignored_;
    WizardState state_;
    // A changing command holds the file's lock from its read to its write, so the file it
    // writes is the one it read.
    NoChoosers prompts_{FilePrompts::ChangedFileAnswer::Overwrite};
    std::optional<std::string> usersFile_;
    // Must stay the last member, since it is built from state_, ignored_ and prompts_ and is
    // destroyed before them.
    VfsEditorModel model_;
};

// Reads "754" as owner 4+2+1 (read, write, delete), same group 4+1 (read, delete) and others 4
// (read).
Permissions ParseDigitsOption(const std::string& digits) {
    const auto parsed = ParsePermissionDigits(digits);
    // The length and the digits are tested here besides the parse, so "75", "7544" and "758" are
    // refused whatever the parser itself accepts. The parser also reads the digits of existing
    // lines, where this stricter rule is not applied.
    if (digits.size() != 3 || digits.find_first_not_of("01234567") != std::string::npos ||
        !parsed) {
        throw UsageError(Fill(Utf8(CliTr::tr("--permissions: “%1” is not three digits from 0 to 7 "
                                             "(owner, same group, other groups; read 4 + write 2 + "
                                             "delete 1)")),
                              {digits}));
    }
    return *parsed;
}

// One struct for add, update and delete, each filling its own part. Add uses both plain paths;
// update finds its line by virtualPath and takes changes from the new... members; delete needs
// just the files and virtualPath.
struct MountOptions {
    VfsOptions files;
    std::string physicalPath;
    std::string virtualPath;
    std::optional<std::string> newPhysicalPath;
    std::optional<std::string> newVirtualPath;
    std::optional<std::string> owner;
    std::optional<std::string> group;
    std::optional<std::string> permissions;
    bool inherit = true;
    // Tells "not given" from "given as true", which the bool alone cannot: update changes the flag
    // only when count() is above zero. It is set by AddFieldOptions and stays null for delete, so
    // code that delete runs must not touch it.
    CLI::Option* inheritOption = nullptr;

    void AddFieldOptions(CLI::App& command, bool forUpdate) {
        command
            .add_option("--owner", owner,
                        forUpdate ? Utf8(CliTr::tr("Owner user; default: none"))
                                  : Utf8(CliTr::tr("Owner user; default: none, written as "
                                                   "“default”, with a warning that none was "
                                                   "given")))
            ->type_name("USER");
        command
            .add_option("--group", group,
                        forUpdate ? Utf8(CliTr::tr("Owner group; default: none"))
                                  : Utf8(CliTr::tr("Owner group; default: none, written as "
                                                   "“default”, with a warning that none was "
                                                   "given")))
            ->type_name("NAME");
        command
            .add_option("--permissions", permissions,
                        forUpdate
                            ? Utf8(CliTr::tr("Three digits for owner, same group and other "
                                             "groups: read 4 + write 2 + delete 1"))
                            : Utf8(CliTr::tr("Three digits for owner, same group and other "
                                             "groups: read 4 + write 2 + delete 1 (default 754)")))
            ->type_name("DIGITS");
        // The "!" makes --no-inherit store false in the same bool, so both spellings count as uses
        // of this one option.
        inheritOption = command.add_flag(
            "--inherit,!--no-inherit", inherit,
            forUpdate
                ? Utf8(CliTr::tr("Whether the folders below inherit the permissions"))
                : Utf8(CliTr::tr("Whether the folders below inherit the permissions (default: they "
                                 "do)")));
    }
};

// Owners left unsaid on Add are no choice: the editor warns and writes "default". Naming
// "default" is a choice, so its warning would only be noise.
std::vector<VfsMessage> ExpectedWarnings(const MountOptions& options) {
    // Each owner is judged by itself: "--owner default" without --group hides OwnerEmpty, while
    // the warning about the group is still told.
    std::vector<VfsMessage> hidden;
    if (options.owner && *options.owner == kDefaultOwner) hidden.push_back(VfsMessage::OwnerEmpty);
    if (options.group && *options.group == kDefaultOwner) hidden.push_back(VfsMessage::GroupEmpty);
    return hidden;
}

// The add for a file that RunAdd cannot stream. RunAdd's checks and messages have to be kept in
// step with these, or the answer would depend on the order of lines in the file.
void AddInEditor(const MountOptions& options) {
    VfsSession session(options.files, SessionUse::Change);
    VfsFields fields;
    fields.physicalPath = options.physicalPath;
    fields.virtualPath = options.virtualPath;
    fields.permissions = ParseDigitsOption(options.permissions.value_or("754"));
    fields.inherit = options.inherit;
    // Clears whatever owners the opening may have selected, so that an option left out means no
    // owner. This must come before ChooseOwners, which leaves an unnamed owner as it finds it.
    session.model().SelectOwnerUser(-1);
    session.model().SelectOwnerGroup(-1);
    session.ChooseOwners(options.owner, options.group);
    // The same line added again is a state already reached, not a clash: a script may run
    // its adds twice. A line that differs still needs update or delete.
    if (const long row = session.RowOf(fields.virtualPath); row >= 0) {
        // Builds the line this command would write and compares it as text with the first line of
        // that virtual path. An owner left out counts as "default" here, so repeating an add
        // without --owner still matches the line it wrote the first time.
        MountLine wanted;
        wanted.physicalPath = fields.physicalPath;
        wanted.virtualPath = fields.virtualPath;
        wanted.ownerUser = options.owner.value_or(kDefaultOwner);
        wanted.ownerGroup = options.group.value_or(kDefaultOwner);
        wanted.permissionDigits = FormatPermissionDigits(fields.permissions);
        wanted.inherit = fields.inherit;
        if (session.model().mountList()[static_cast<std::size_t>(row)] == FormatMountLine(wanted)) {
            PrintDone(Fill(Utf8(CliTr::tr("mount point %1 is in %2 already as given; nothing to "
                                          "change\n")),
                           {options.virtualPath, session.vfsFile()}));
            return;
        }
    }
    const MountSubject subject{fields.physicalPath, fields.virtualPath, session.vfsFile()};
    // The notices come before Save, so one that ends the command leaves the file untouched.
    ReportMountNotices(session.model().Add(fields).notices, subject, ExpectedWarnings(options));
    session.Save();
    PrintDone(Fill(Utf8(CliTr::tr("mount point %1 added to %2\n")),
                  {options.virtualPath, session.vfsFile()}));
}

void UpdateInEditor(const MountOptions& options) {
    VfsSession session(options.files, SessionUse::Change);
    session.SelectExisting(options.virtualPath);
    VfsFields fields = session.model().fields();
    // The fields as the line has them, to tell a real change from values that are already there.
    // For a line with 754, "--permissions 754" leaves the two copies equal and nothing is written;
    // naming an owner goes on to Update even if it is the same owner.
    const VfsFields current = fields;
    if (options.newPhysicalPath) fields.physicalPath = *options.newPhysicalPath;
    if (options.newVirtualPath) fields.virtualPath = *options.newVirtualPath;
    if (options.permissions) fields.permissions = ParseDigitsOption(*options.permissions);
    if (options.inheritOption->count() > 0) fields.inherit = options.inherit;
    // Update moves the line after the first one; a line that gains no new value keeps its
    // place, so that a state already reached is no change.
    if (fields == current && !options.owner && !options.group) {
        PrintDone(Fill(Utf8(CliTr::tr("nothing to change in %1\n")), {session.vfsFile()}));
        return;
    }
    session.ChooseOwners(options.owner, options.group);
    const MountSubject subject{fields.physicalPath, fields.virtualPath, session.vfsFile()};
    ReportMountNotices(session.model().Update(fields).notices, subject, ExpectedWarnings(options));
    session.Save();
    PrintDone(Fill(Utf8(CliTr::tr("mount point %1 updated in %2\n")),
                  {options.virtualPath, session.vfsFile()}));
}

void DeleteInEditor(const MountOptions& options) {
    VfsSession session(options.files, SessionUse::Change);
    // Gone already: a state already reached, as when a script runs the delete twice.
    if (session.RowOf(options.virtualPath) < 0) {
        PrintDone(Fill(Utf8(CliTr::tr("no mount line has the virtual path %1 in %2; nothing to "
                                      "change\n")),
                       {options.virtualPath, session.vfsFile()}));
        return;
    }
    session.SelectExisting(options.virtualPath);
    // Read before the deletion, while the line is still selected, so that the notices can name its
    // folder and path.
    const VfsFields fields = session.model().fields();
    const MountSubject subject{fields.physicalPath, fields.virtualPath, session.vfsFile()};
    ReportMountNotices(session.model().Delete(fields).notices, subject);
    session.Save();
    PrintDone(Fill(Utf8(CliTr::tr("mount point %1 deleted from %2\n")),
                   {options.virtualPath, session.vfsFile()}));
}

// The streamed changes: a file in the order the editor writes is changed as the editor
// changes it, line for line and byte for byte, without holding it; any other file goes
// through the editor's model as before.

// Writes the change as Save does, its failure a notice as Save's is.
void SaveStreamed(VfsFileEdit& edit, const std::optional<std::string>& removed,
                  const std::optional<std::string>& added) {
    try {
        // The two optionals choose the kind of change: nothing and a line adds, a line and nothing
        // deletes, two lines replace the first by the second.
        edit.Write(removed, added);
    } catch (const FileError& error) {
        ReportNotices({ModelNotice::Of(error)});
    }
}

// Tells the command's notices; when they let it go on, puts `line` in place of `removed`
// and says `done`.
void TellAndSave(VfsFileEdit& edit, const MountOptions& options, const MountSubject& subject,
                 const VfsOutcome& outcome, const std::optional<std::string>& removed,
                 const std::optional<std::string>& line, const std::string& done) {
    // Comes before the write, so an error among the notices can end the command with the file
    // unchanged. The text in `done` is built by the caller beforehand but printed only once the
    // write is over.
    ReportMountNotices(outcome.notices, subject, ExpectedWarnings(options));
    // No line comes without an error among the notices; should one, nothing is written.
    if (!line) throw CommandError(kExitFailure, {});
    SaveStreamed(edit, removed, line);
    PrintDone(done);
}

void RunAdd(const MountOptions& options) {
    const auto usersFile = options.files.users();
    const std::string vfsFile = options.files.Vfs();
    // Held until the function returns, through survey and write, and also through AddInEditor,
    // whose session takes a lock on the same file again.
    const FileLock lock(vfsFile);
    VfsFileEdit edit(vfsFile);
    // False sends the command to the editor's model. Nothing has been printed or written by then,
    // so the other way can start from the beginning.
    if (!edit.Survey(options.virtualPath)) return AddInEditor(options);
    VfsFields fields;
    fields.physicalPath = options.physicalPath;
    fields.virtualPath = options.virtualPath;
    fields.permissions = ParseDigitsOption(options.permissions.value_or("754"));
    fields.inherit = options.inherit;
    // The permissions are parsed before the owners are checked, as in AddInEditor, so a command
    // with both mistakes gets the same error either way.
    RequireKnownOwners(usersFile, options.owner, options.group);
    if (edit.selected()) {
        MountLine wanted;
        wanted.physicalPath = fields.physicalPath;
        wanted.virtualPath = fields.virtualPath;
        wanted.ownerUser = options.owner.value_or(kDefaultOwner);
        wanted.ownerGroup = options.group.value_or(kDefaultOwner);
        wanted.permissionDigits = FormatPermissionDigits(fields.permissions);
        wanted.inherit = fields.inherit;
        // A line at this path that differs in any byte, say in one permission digit, does not
        // count as already added; the code goes on and the clash is handled below.
        if (*edit.selected() == FormatMountLine(wanted)) {
            PrintDone(Fill(Utf8(CliTr::tr("mount point %1 is in %2 already as given; nothing to "
                                          "change\n")),
                           {options.virtualPath, vfsFile}));
            return;
        }
    }
    const MountSubject subject{fields.physicalPath, fields.virtualPath, vfsFile};
    VfsOutcome outcome;
    const std::optional<std::string> line =
        MakeMountLine(fields, Picked(options.owner), Picked(options.group), outcome);
    // The clash is looked for only once the fields have made a line, so bad fields are told by
    // themselves, without a second notice about the path.
    if (line && edit.Holds())
        outcome.notices.push_back(ModelNotice::Of(VfsMessage::VirtualPathExists));
    return TellAndSave(
        edit, options, subject, outcome, std::nullopt, line,
        Fill(Utf8(CliTr::tr("mount point %1 added to %2\n")), {options.virtualPath, vfsFile}));
}

void RunUpdate(const MountOptions& options) {
    const auto usersFile = options.files.users();
    const std::string vfsFile = options.files.Vfs();
    const FileLock lock(vfsFile);
    VfsFileEdit edit(vfsFile);
    // Surveys the old path and the new one together: "update /a --virtual-path /b" looks for the
    // line to change at /a and for another line that already holds /b. Without a new path both
    // arguments are the same.
    if (!edit.Survey(options.virtualPath, options.newVirtualPath.value_or(options.virtualPath)))
        return UpdateInEditor(options);
    if (!edit.selected()) {
        throw CommandFailed(Fill(Utf8(CliTr::tr("no mount line has the virtual path %1 in %2")),
                                 {options.virtualPath, vfsFile}));
    }
    // The text exactly as the file has it, because Write is told to replace this very line. A line
    // formatted anew from the parsed fields might differ from it and not be found.
    const std::string selected = *edit.selected();
    const MountLine shown = ParseMountLine(selected);
    const std::optional<Permissions> permissions = ParsePermissionDigits(shown.permissionDigits);
    // The editor then shows the permissions of the line shown before: its model tells.
    if (!permissions) return UpdateInEditor(options);
    VfsFields fields;
    fields.physicalPath = shown.physicalPath;
    fields.virtualPath = shown.virtualPath;
    fields.permissions = *permissions;
    fields.inherit = shown.inherit;
    const VfsFields current = fields;
    if (options.newPhysicalPath) fields.physicalPath = *options.newPhysicalPath;
    if (options.newVirtualPath) fields.virtualPath = *options.newVirtualPath;
    if (options.permissions) fields.permissions = ParseDigitsOption(*options.permissions);
    if (options.inheritOption->count() > 0) fields.inherit = options.inherit;
    if (fields == current && !options.owner && !options.group) {
        PrintDone(Fill(Utf8(CliTr::tr("nothing to change in %1\n")), {vfsFile}));
        return;
    }
    // Only names given on the command line are checked. An owner already in the line is kept even
    // when the users file no longer knows it, so an update of another field still works.
    RequireKnownOwners(usersFile, options.owner, options.group);
    // Unnamed, the owners stay those of the line; a line without the field has none.
    const auto owner = [](const std::optional<std::string>& option,
                          const std::string& ofLine) -> std::optional<std::string_view> {
        // With a line owned by "anna": no option keeps "anna", "--owner bob" gives "bob" and
        // "--owner default" gives none. A line that already says "default" passes that word on as
        // it stands. The views point into the options and `shown`, which both outlive the call
        // below.
        if (option) return Picked(option);
        if (ofLine.empty()) return std::nullopt;
        return std::string_view(ofLine);
    };
    const MountSubject subject{fields.physicalPath, fields.virtualPath, vfsFile};
    VfsOutcome outcome;
    std::optional<std::string> line;
    // A refused move of the root makes no line at all, so `line` stays empty and TellAndSave has
    // nothing it could write.
    if (MovesRoot(selected, fields.virtualPath)) {
        outcome.notices.push_back(ModelNotice::Of(VfsMessage::RootNotMovable));
    } else {
        line = MakeMountLine(fields, owner(options.owner, shown.ownerUser),
                             owner(options.group, shown.ownerGroup), outcome);
        if (line && edit.OtherHolds()) {
            outcome.notices.push_back(ModelNotice::Of(VfsMessage::VirtualPathExists));
            // Emptied so that a clash can never be written, even if the notices were to let the
            // command go on.
            line.reset();
        }
    }
    return TellAndSave(
        edit, options, subject, outcome, selected, line,
        Fill(Utf8(CliTr::tr("mount point %1 updated in %2\n")), {options.virtualPath, vfsFile}));
}

void RunDelete(const MountOptions& options) {
    const auto usersFile = options.files.users();
    const std::string vfsFile = options.files.Vfs();
    const FileLock lock(vfsFile);
    VfsFileEdit edit(vfsFile);
    if (!edit.Survey(options.virtualPath)) return DeleteInEditor(options);
    // Gone already: a state already reached, as when a script runs the delete twice.
    if (!edit.selected()) {
        PrintDone(Fill(Utf8(CliTr::tr("no mount line has the virtual path %1 in %2; nothing to "
                                      "change\n")),
                       {options.virtualPath, vfsFile}));
        return;
    }
    const MountLine shown = ParseMountLine(*edit.selected());
    const MountSubject subject{shown.physicalPath, shown.virtualPath, vfsFile};
    // Has to come before the write: reported afterwards, the refusal would arrive when the root
    // line was already gone.
    if (IsRootMountLine(*edit.selected()))
        ReportMountNotices({ModelNotice::Of(VfsMessage::RootNotDeletable)}, subject);
    SaveStreamed(edit, edit.selected(), std::nullopt);
    PrintDone(
        Fill(Utf8(CliTr::tr("mount point %1 deleted from %2\n")), {options.virtualPath, vfsFile}));
}

struct ListOptions {
    VfsOptions files;
    bool json = false;
};

bool FolderExists(const std::string& path) {
    // The error_code form does not throw: a folder that cannot be looked up, like a missing one or
    // a path that names a plain file, simply counts as not there.
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

void RunList(const ListOptions& options) {
    RequireExistingFile(options.files.Vfs());
    VfsSession session(options.files);
    // Unlike the text output, the JSON array is held whole and printed once at the end.
    Json out = Json::MakeArray();
    // Out in pieces: a big file's listing is never held whole.
    std::string text;
    // The bytes of `text` already filled. The size of `text` is the room made, so everything
    // beyond `used` is filler and must not be printed.
    std::size_t used = 0;
    // Many lines share a folder: each is looked up once.
    struct TextHash {
        using is_transparent = void;
        // Together with std::equal_to<>, the transparent hash lets find() take a view, so a
        // std::string is built only for a folder not met before.
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> folderExists;
    std::string_view lastFolder;  // a key of folderExists, which never moves its keys
    bool lastExists = false;
    // Needed because lastFolder starts out empty: a first line with an empty physical path would
    // otherwise equal it and skip the lookup.
    bool first = true;
    const std::string missing = "\t" + Utf8(CliTr::tr("(folder missing)"));
    constexpr std::size_t kPrintPiece = 1 << 16;
    for (const std::string_view line : session.model().mountList().entries()) {
        const MountLineView m = ParseMountLineView(line);
        // The list is sorted, so lines of one folder mostly come one after another.
        if (first || m.physicalPath != lastFolder) {
            first = false;
            auto known = folderExists.find(m.physicalPath);
            if (known == folderExists.end()) {
                const std::string path(m.physicalPath);
                known = folderExists.emplace(path, FolderExists(path)).first;
            }
            lastFolder = known->first;
            lastExists = known->second;
        }
        const bool exists = lastExists;
        if (options.json) {
            Json item = Json::MakeObject();
            item.Set("line", std::string(line));
            item.Set("virtualPath", std::string(m.virtualPath));
            item.Set("physicalPath", std::string(m.physicalPath));
            item.Set("ownerUser", std::string(m.ownerUser));
            item.Set("ownerGroup", std::string(m.ownerGroup));
            item.Set("permissions", std::string(m.permissionDigits));
            item.Set("inherit", m.inherit);
            item.Set("physicalFolderExists", exists);
            out.Push(std::move(item));
        } else {
            // Written into room made once per piece: a hundred thousand lines of six short
            // fields are copied, not appended one by one.
            const std::size_t need = line.size() + missing.size() + 8;
            // `need` covers the longest output of a line: five fields that together are no longer
            // than the line, five tabs, the flag and the line end (7 bytes, within the 8), and the
            // missing mark with its own tab. The writes below check no bounds, so a new column
            // must be counted here too.
            if (text.size() - used < need) {
                // A piece is 65536 bytes and goes out only when at least 32768 are filled. A long
                // line met early makes the buffer grow instead, which saves printing many small
                // pieces.
                if (used >= kPrintPiece / 2) {
                    PrintOut(std::string_view(text).substr(0, used));
                    used = 0;
                }
                // Asked again, since printing may have freed enough room. With 10000 bytes used
                // and 70000 needed nothing is printed and the buffer grows to 80000; resize keeps
                // the bytes already filled.
                if (text.size() - used < need) text.resize(used + std::max(need, kPrintPiece));
            }
            // Taken only after the resize, which may move the buffer.
            char* cursor = text.data() + used;
            const auto put = [&cursor](std::string_view bytes) {
                if (bytes.empty()) return;  // a missing field's view may point nowhere
                std::memcpy(cursor, bytes.data(), bytes.size());
                cursor += bytes.size();
            };
            for (const std::string_view field :
                 {m.virtualPath, m.physicalPath, m.ownerUser, m.ownerGroup, m.permissionDigits}) {
                put(field);
                *cursor++ = '\t';
            }
            *cursor++ = m.inherit ? 'r' : 'n';
            if (!exists) put(missing);
            *cursor++ = '\n';
            used = static_cast<std::size_t>(cursor - text.data());
        }
    }
    // Prints the last piece; full ones went out inside the loop.
    PrintOut(options.json ? out.Dump() : std::string_view(text).substr(0, used));
}

struct AccessOptions {
    VfsOptions files;
    std::string user;
    std::string path;
    bool json = false;
};

// These words, like those of BasisName, are values in the JSON output, so changing one changes
// what scripts read.
const char* ClassName(VfsAccessAnswer::UserClass userClass) {
    switch (userClass) {
    case VfsAccessAnswer::UserClass::Owner: return "owner";
    case VfsAccessAnswer::UserClass::SameGroup: return "group";
    case VfsAccessAnswer::UserClass::Other: return "other";
    }
    return "other";
}

const char* BasisName(VfsAccessAnswer::Basis basis) {
    switch (basis) {
    case VfsAccessAnswer::Basis::MountPoint: return "mount-point";
    case VfsAccessAnswer::Basis::Inherited: return "inherited";
    case VfsAccessAnswer::Basis::NotInherited: return "not-inherited";
    case VfsAccessAnswer::Basis::Unreadable: return "unreadable-permissions";
    case VfsAccessAnswer::Basis::NoMountLine: return "no-mount-line";
    }
    return "";
}

void RunAccess(const AccessOptions& options) {
    // AccessDecider needs a path that begins with "/", so this is settled before any file is
    // looked for.
    if (options.path.empty() || options.path.front() != '/')
        throw UsageError(Utf8(VfsMessageText(VfsMessage::VirtualPathNotFull)));
    const std::string vfsFile = options.files.Vfs();
    const auto usersFile = options.files.users();
    if (!usersFile) {
        throw UsageError(
            Utf8(CliTr::tr("vfs access needs the users file to know the user's group: name it "
                           "with --users-file")));
    }
    // The user's record only: the users file is looked through, not kept.
    const UserLookup found = LookUpUser(*usersFile, options.user, LookUpGroups::ForRecord);
    if (!found.record) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("there is no user %1 in %2")), {options.user, *usersFile}));
    }
    // May be empty, in which case the user is never counted as in the owner group.
    const std::string group = ParseUserRecord(*found.record).group;
    RequireExistingFile(vfsFile);
    // The mount lines pass by once; only the deciding ones are kept.
    AccessDecider decider(options.user, group, options.path);
    ScanFileEntries(vfsFile, [&decider](std::string_view line) { decider.Take(line); });
    const VfsAccessAnswer answer = decider.Finish();
    const MountLine& m = answer.mount;
    const bool decided = answer.basis != VfsAccessAnswer::Basis::NoMountLine;

    if (options.json) {
        Json out = Json::MakeObject();
        out.Set("user", options.user);
        out.Set("group", group);
        // The path with "." and ".." resolved, so it can differ from what was typed, while
        // mountPoint below is given as the line has it.
        out.Set("path", answer.path);
        out.Set("read", answer.granted.read);
        out.Set("write", answer.granted.write);
        out.Set("delete", answer.granted.remove);
        out.Set("basis", BasisName(answer.basis));
        // Without a deciding line the mount fields are merely default values, so their keys are
        // left out; readers of the JSON must expect them to be absent.
        if (decided) {
            out.Set("mountLine", answer.line);
            out.Set("mountPoint", m.virtualPath);
            out.Set("physicalPath", m.physicalPath);
            out.Set("ownerUser", m.ownerUser);
            out.Set("ownerGroup", m.ownerGroup);
            out.Set("permissions", m.permissionDigits);
            out.Set("inherit", m.inherit);
            out.Set("userClass", ClassName(answer.userClass));
        }
        PrintOut(out.Dump());
        return;
    }

    const auto yesNo = [](bool value) { return Utf8(YesNoText(value)); };
    std::string text = Fill(Utf8(CliTr::tr("%1 at %2: read %3, write %4, delete %5\n")),
                            {options.user, answer.path, yesNo(answer.granted.read),
                             yesNo(answer.granted.write), yesNo(answer.granted.remove)});
    if (!decided) {
        text +=
            Utf8(CliTr::tr("  No mount line covers this path: the server shows nothing there.\n"));
        PrintOut(text);
        return;
    }
    text += Fill(Utf8(CliTr::tr("  Decided by the mount line “%1” (mount point %2, folder %3).\n")),
                 {answer.line, m.virtualPath, m.physicalPath});
    // The class is set before the inherit flag and the digits are judged, so this sentence names a
    // digit even when the next one says that nothing is granted.
    switch (answer.userClass) {
    case VfsAccessAnswer::UserClass::Owner:
        text += Fill(Utf8(CliTr::tr("  %1 owns the mount point: the first digit of %2 counts.\n")),
                     {options.user, m.permissionDigits});
        break;
    // An owner who also belongs to the owner group is not counted here, since ownership is tested
    // first: with 754 such a user gets the 7, not the 5.
    case VfsAccessAnswer::UserClass::SameGroup:
        text +=
            Fill(Utf8(CliTr::tr("  %1 is in the owner group %2: the second digit of %3 counts.\n")),
                 {options.user, m.ownerGroup, m.permissionDigits});
        break;
    case VfsAccessAnswer::UserClass::Other:
        text +=
            Fill(Utf8(CliTr::tr("  %1 is neither the owner (%2) nor in the owner group (%3): the "
                                "third digit of %4 counts.\n")),
                 {options.user, m.ownerUser, m.ownerGroup, m.permissionDigits});
        break;
    }
    switch (answer.basis) {
    case VfsAccessAnswer::Basis::MountPoint:
        text += Utf8(CliTr::tr("  The path is the mount point itself.\n"));
        break;
    case VfsAccessAnswer::Basis::Inherited:
        text += Fill(
            Utf8(CliTr::tr("  The path lies below the mount point and inherits its permissions "
                           "(inherit flag r).\n")),
            {});
        break;
    case VfsAccessAnswer::Basis::NotInherited:
        text +=
            Utf8(CliTr::tr("  The path lies below the mount point, which does not pass its "
                           "permissions on (inherit flag n): nothing is granted.\n"));
        break;
    case VfsAccessAnswer::Basis::Unreadable:
        text += Fill(
            Utf8(CliTr::tr("  The permission field “%1” cannot be read: nothing is granted.\n")),
            {m.permissionDigits});
        break;
    // Already answered by the return above; named so that the switch lists every basis.
    case VfsAccessAnswer::Basis::NoMountLine: break;
    }
    PrintOut(text);
}

}  // namespace

void AddVfsCommand(CLI::App& app) {
    CLI::App* vfs = AddSubcommand(
        app, "vfs",
        Utf8(CliTr::tr(
            "Add, change, delete and list the mount points of a virtual file system file, and "
            "tell what a user may do at a path")));
    // Exactly one subcommand is required, so a bare "vfs" is a usage error.
    vfs->require_subcommand(1);

    auto add = std::make_shared<MountOptions>();
    CLI::App* addCommand = AddSubcommand(*vfs, "add", Utf8(CliTr::tr("Add a mount point")));
    addCommand
        ->add_option("PHYSICAL-PATH", add->physicalPath,
                     Utf8(CliTr::tr("The local folder (it must exist)")))
        ->required();
    addCommand
        ->add_option("VIRTUAL-PATH", add->virtualPath,
                     Utf8(CliTr::tr("Where clients see it, beginning with /")))
        ->required();
    add->files.AddFileOptions(*addCommand);
    add->AddFieldOptions(*addCommand, false);
    // The callback's copy of the shared pointer keeps the options alive after this function
    // returns, when CLI11 parses into them and then calls RunAdd. Capturing a reference to the
    // local pointer would dangle; the other subcommands follow the same pattern.
    addCommand->callback([add] { RunAdd(*add); });

    auto update = std::make_shared<MountOptions>();
    CLI::App* updateCommand = AddSubcommand(
        *vfs, "update",
        Utf8(CliTr::tr("Change the mount point at a virtual path; unnamed fields stay")));
    updateCommand
        ->add_option("VIRTUAL-PATH", update->virtualPath,
                     Utf8(CliTr::tr("The virtual path of the mount line to change")))
        ->required();
    updateCommand
        ->add_option("--physical-path", update->newPhysicalPath,
                     Utf8(CliTr::tr("A new local folder")))
        ->type_name("DIR");
    updateCommand
        ->add_option("--virtual-path", update->newVirtualPath,
                     Utf8(CliTr::tr("A new virtual path (not for the root /)")))
        ->type_name("PATH");
    update->files.AddFileOptions(*updateCommand);
    // `true` changes only the help texts, as unnamed fields stay as they are. The call itself is
    // required: it sets inheritOption, which RunUpdate dereferences without a check.
    update->AddFieldOptions(*updateCommand, true);
    updateCommand->callback([update] { RunUpdate(*update); });

    auto remove = std::make_shared<MountOptions>();
    CLI::App* deleteCommand =
        AddSubcommand(*vfs, "delete",
                      Utf8(CliTr::tr("Delete the mount point at a virtual path (not the root /)")));
    deleteCommand
        ->add_option("VIRTUAL-PATH", remove->virtualPath,
                     Utf8(CliTr::tr("The virtual path of the mount line to delete")))
        ->required();
    remove->files.AddFileOptions(*deleteCommand);
    deleteCommand->callback([remove] { RunDelete(*remove); });

    auto list = std::make_shared<ListOptions>();
    CLI::App* listCommand = AddSubcommand(
        *vfs, "list",
        Utf8(CliTr::tr("List the mount lines, sorted ignoring letter case as the editor "
                       "shows them")));
    list->files.AddFileOptions(*listCommand);
    listCommand->add_flag("--json", list->json, Utf8(CliTr::tr("Print as JSON")));
    listCommand->callback([list] { RunList(*list); });

    auto access = std::make_shared<AccessOptions>();
    CLI::App* accessCommand = AddSubcommand(
        *vfs, "access",
        Utf8(CliTr::tr(
            "Tell whether a user may read, write and delete at a virtual path, and why")));
    accessCommand->add_option("USER", access->user, Utf8(CliTr::tr("A user of the users file")))
        ->required();
    accessCommand
        ->add_option("VIRTUAL-PATH", access->path, Utf8(CliTr::tr("A path as a client names it")))
        ->required();
    access->files.AddFileOptions(*accessCommand);
    accessCommand->add_flag("--json", access->json, Utf8(CliTr::tr("Print as JSON")));
    accessCommand->callback([access] { RunAccess(*access); });
}

}  // namespace ftpd::cli
