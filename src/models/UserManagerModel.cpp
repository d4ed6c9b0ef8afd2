/*
 * Runs the commands of the user management dialog against a users file and an IP allowing file.
 * Most commands first take the form into values_, level_ and language_; those that change a user
 * or an address then lock the file, read it afresh, change that copy and write it back.
 * state_.userLines and state_.allowLines hold the lists as last read, and the sorted boxes users_,
 * groups_ and addresses_ are filled from them, except in OpenToShow, which looks up one user
 * without keeping the lists. Every command answers with an Outcome that carries notices for the
 * view. A file found to hold an over-long line is shown but never written back.
 */
#include "models/UserManagerModel.h"

#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "formats/AllowList.h"
#include "formats/FileLock.h"
#include "formats/LineList.h"
#include "formats/UserRecord.h"
#include "models/LocateDataFile.h"
#include "models/UserRecordRules.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using Outcome = UserManagerOutcome;
using Control = UserManagerControl;

Outcome UserNameEmpty() {
    return StoppedCommand(ModelNotice::Of(UserManagerMessage::UserNameEmpty));
}

Outcome FileFailed(const FileError& error) { return StoppedCommand(ModelNotice::Of(error)); }

// An empty path reads as an empty list, so a dialog without files can be shown, but there is
// nothing to write to. The changing commands therefore stop here before they try to lock.
Outcome NoFileNamed(DataFileKind kind) {
    return StoppedCommand(ModelNotice::Of(kind == DataFileKind::Users
                                              ? UserManagerMessage::NoUsersFileNamed
                                              : UserManagerMessage::NoAllowFileNamed));
}

Outcome LongLineIn(const LongLine& line) {
    return StoppedCommand(ModelNotice::LongLineRefused(line));
}

// Reads a data file, turning a file error into what the view shows.
std::optional<Outcome> Read(const std::string& path, LineList& list,
                            std::optional<LongLine>& longLine) {
    try {
        longLine = ReadDataFile(path, list);
    } catch (const FileError& error) {
        // Without this, the over-long line of an earlier read would still be reported for a file
        // that could not be read this time.
        longLine.reset();
        return FileFailed(error);
    }
    return std::nullopt;
}

// Like Read and Lock, returns nullopt on success, so callers can write `if (auto failed = ...)
// return *failed`. `mode` matters for a file that does not exist yet: users files, which hold the
// password field, are made OwnerOnly, allowing files Default.
std::optional<Outcome> Write(const LineList& list, const std::string& path, NewFileMode mode) {
    try {
        WriteLineList(list, path, mode);
    } catch (const FileError& error) {
        return FileFailed(error);
    }
    return std::nullopt;
}

// Holds the lock of a file for one command's read-change-write. Another program that
// keeps it too long is a file error like any other.
std::optional<Outcome> Lock(const std::string& path, std::optional<FileLock>& lock) {
    try {
        // Built in the caller's optional, so the lock outlives this helper and lasts until the
        // command returns. Callers take it before reading; locking after the read would let
        // another program's change in between be overwritten.
        lock.emplace(path);
    } catch (const FileError& error) {
        return FileFailed(error);
    }
    return std::nullopt;
}

}  // namespace

UserManagerModel::UserManagerModel(WizardState& state) : state_(state) {}
UserManagerModel::~UserManagerModel() = default;

bool UserManagerModel::NumberBoxEnabled(UserLimit limit) const {
    switch (limit) {
    case UserLimit::Download: return values_.downloadLimitOn;
    case UserLimit::Upload: return values_.uploadLimitOn;
    case UserLimit::Ratio: return values_.ratioOn;
    case UserLimit::MaxLogins: return values_.maxLoginsOn;
    }
    return false;
}

UserManagerForm UserManagerModel::CurrentForm() const {
    return FormOfValues({values_, level_, language_});
}

// Fills a separate `taken` first and moves it over only when the whole form is accepted, so a
// refused form leaves the model's values, level and language as they were.
std::optional<Outcome> UserManagerModel::TakeValues(const UserManagerForm& form) {
    UserRecordValues taken;
    if (auto refused = TakeFormValues(form, taken)) return refused;
    values_ = std::move(taken.values);
    level_ = taken.level;
    language_ = taken.language;
    return std::nullopt;
}

// Empties the boxes and fields before a file is shown. The user name, the language,
// state_.userLines and the switches such as downloadLimitOn are not touched here; callers set or
// clear what they need of those themselves.
void UserManagerModel::ResetValues() {
    users_.Clear();
    groups_.Clear();
    addresses_.Clear();
    state_.allowLines.Clear();
    allowLinesLongLine_.reset();
    level_ = -1;
    values_.downloadLimit = values_.uploadLimit = values_.maxLogins = values_.ratio = 0;
    values_.uploaded = values_.downloaded = 0;
    values_.group.clear();
    values_.password.clear();
    values_.address.clear();
    values_.note.clear();
    values_.accountAllowed = true;
    title_ = state_.userFilePath;
}

Outcome UserManagerModel::Initialise() {
    ResetValues();

    std::optional<Outcome> failed = Read(state_.userFilePath, state_.userLines, userLinesLongLine_);
    if (!failed) FillUserAndGroupBoxes();
    // Set before ShowUser, so that a record shown afterwards can replace it; with no user to show,
    // this default stays.
    language_ = 0;  // "default"
    if (failed) {
        values_.userName.clear();
        failed->showValues = true;
        return *failed;
    }
    users_.Select(users_.empty() ? -1 : 0);
    // FillUserAndGroupBoxes has just used the lines read above, so `true` spares a second read.
    // ShowUser also reads the allowing file, which is why KeptLongLine is asked only after it.
    Outcome outcome = ShowUser(users_.selected(), true);
    outcome.showValues = true;
    // Say so now, before the administrator edits a file that cannot be written back.
    if (outcome.notices.empty()) {
        if (std::optional<ModelNotice> kept = KeptLongLine()) outcome.Tell(std::move(*kept));
    }
    return outcome;
}

// Gives at most one notice, the users file's before the allowing file's, even when both have an
// over-long line.
std::optional<ModelNotice> UserManagerModel::KeptLongLine() const {
    if (userLinesLongLine_) return ModelNotice::LongLineKept(*userLinesLongLine_);
    if (allowLinesLongLine_) return ModelNotice::LongLineKept(*allowLinesLongLine_);
    return std::nullopt;
}

// Repeats cost nothing here: the set keeps each group once and Assign drops repeated names. Two
// records named "bob" thus give one box entry, and ShowUser shows the first of them in list order.
void UserManagerModel::FillUserAndGroupBoxes() {
    std::vector<std::string> names;
    names.reserve(state_.userLines.size());
    std::unordered_set<std::string> groups;
    std::string group;
    for (std::string_view line : state_.userLines) {
        // A line with an empty name cannot be shown or updated; it stays in the file.
        if (const std::string_view name = UserNameField(line); !name.empty())
            names.emplace_back(name);
        // Groups are gathered from nameless lines too, since this test does not depend on the one
        // above. A line without a field 3 adds no group.
        if (GetField(3, line, group, ':')) groups.insert(group);
    }
    users_.Assign(std::move(names));
    groups_.Assign(std::vector<std::string>(groups.begin(), groups.end()));
}

Outcome UserManagerModel::ShowSelectedUser(long userIndex) {
    users_.Select(userIndex);
    return ShowUser(users_.selected(), false);
}

// `userLinesFresh` says that state_.userLines was read by the running command. Otherwise the file
// is read again, so a choice in the box shows the record as it is now, although the boxes
// themselves are not refilled.
Outcome UserManagerModel::ShowUser(long userIndex, bool userLinesFresh) {
    users_.Select(userIndex);
    values_.userName = users_.SelectedText();
    if (!userLinesFresh) {
        if (auto failed = Read(state_.userFilePath, state_.userLines, userLinesLongLine_))
            return *failed;
    }
    const std::optional<std::size_t> at =
        values_.userName.empty() ? std::nullopt : FindUserLine(state_.userLines, values_.userName);
    // With nothing selected, or a record gone from the file since the box was filled, the command
    // ends here, before any field but the user name changes.
    if (!at) return StoppedCommand();
    ShowRecord(state_.userLines[*at]);

    addresses_.Clear();
    values_.address.clear();
    if (auto failed = Read(state_.allowFilePath, state_.allowLines, allowLinesLongLine_)) {
        // The record is already in values_ by now, so the view must show it even though the
        // addresses could not be read.
        failed->showValues = true;
        return *failed;
    }
    addresses_.Assign(AddressesOfUser(state_.allowLines, values_.userName));
    addresses_.Select(addresses_.empty() ? -1 : 0);
    values_.address = addresses_.SelectedText();
    return Outcome{};
}

void UserManagerModel::ShowRecord(std::string_view line) {
    // Starts from the current values, so whatever ShowRecordValues does not set keeps its present
    // value.
    UserRecordValues shown{values_, level_, language_};
    ShowRecordValues(
        line,
        [this](const std::string& group) {
            const long found = groups_.Find(group);
            // A group that is not in the box falls back to the first entry. With "admin" and
            // "staff" in the box and "guests" in the record, Find gives -1, entry 0 is selected
            // and "admin" is handed back; an empty box gives -1 and an empty text.
            groups_.Select(found >= 0 ? found : (groups_.empty() ? -1 : 0));
            return groups_.SelectedText();
        },
        shown);
    values_ = std::move(shown.values);
    level_ = shown.level;
    language_ = shown.language;
}

// Shows one user by name without building the whole list, which suits a big file. Afterwards the
// user box holds that name alone and state_.userLines and state_.allowLines are empty. For an
// unknown name the three boxes stay empty and no notice says so.
Outcome UserManagerModel::OpenToShow(std::string_view userName) {
    ResetValues();
    state_.userLines.Clear();
    language_ = 0;  // "default"

    // Only the record's group is needed of the others: the group box selects it.
    std::optional<std::string> record;
    try {
        UserLookup found = LookUpUser(state_.userFilePath, userName, LookUpGroups::ForRecord);
        userLinesLongLine_ = std::move(found.longLine);
        // Must come before ShowRecord, which selects the record's group in this box.
        groups_.Assign(std::move(found.groups));
        record = std::move(found.record);
    } catch (const FileError& error) {
        userLinesLongLine_.reset();
        Outcome failed = FileFailed(error);
        failed.showValues = true;
        return failed;
    }
    users_.Assign(record ? std::vector<std::string>{std::string(userName)}
                         : std::vector<std::string>{});
    users_.Select(record ? 0 : -1);
    values_.userName = users_.SelectedText();
    if (record) {
        ShowRecord(*record);
        std::vector<std::string> addresses;
        try {
            addresses = LookUpAddresses(state_.allowFilePath, values_.userName, allowLinesLongLine_);
        } catch (const FileError& error) {
            allowLinesLongLine_.reset();
            Outcome failed = FileFailed(error);
            failed.showValues = true;
            return failed;
        }
        addresses_.Assign(std::move(addresses));
        addresses_.Select(addresses_.empty() ? -1 : 0);
        values_.address = addresses_.SelectedText();
    }
    Outcome outcome;
    if (std::optional<ModelNotice> kept = KeptLongLine()) outcome.Tell(std::move(*kept));
    return outcome;
}

Outcome UserManagerModel::RefreshUserLists() {
    if (auto failed = Read(state_.userFilePath, state_.userLines, userLinesLongLine_)) {
        users_.Clear();
        groups_.Clear();
        failed->showValues = true;
        return *failed;
    }
    FillUserAndGroupBoxes();
    users_.Select(users_.empty() ? -1 : 0);
    Outcome outcome = ShowUser(users_.selected(), true);
    outcome.showValues = true;
    return outcome;
}

UserRecord UserManagerModel::BuildRecord(const std::string& name) const {
    return RecordOfValues(name, {values_, level_, language_});
}

// The group test asks the group box, so a record passes or fails by the groups gathered when the
// box was last filled, not by the file as it is at this moment.
std::optional<Outcome> UserManagerModel::CheckRecord(const UserRecord& record,
                                                     std::string_view line,
                                                     NameSource nameSource) const {
    return CheckRecordValues(
        record, line,
        nameSource == NameSource::Typed ? RecordNameSource::Typed : RecordNameSource::Selected,
        [this](const std::string& group) { return groups_.Find(group) >= 0; });
}

// Success is an Outcome without notices, which is what AddUser and UpdateUser test. The change is
// made on a local list, so a failure at any step leaves state_.userLines alone; after a success
// the caller has to call RefreshUserLists to see the new record.
Outcome UserManagerModel::StoreUserRecord(const std::string& name, std::string_view record) {
    if (state_.userFilePath.empty()) return NoFileNamed(DataFileKind::Users);
    std::optional<FileLock> lock;
    if (auto failed = Lock(state_.userFilePath, lock)) return *failed;
    LineList lines;
    std::optional<LongLine> longLine;
    if (auto failed = Read(state_.userFilePath, lines, longLine)) return *failed;
    if (longLine) return LongLineIn(*longLine);
    // Takes out only the first record of that name in list order, the one the dialog shows;
    // further records with the same name stay. A name not found is simply added.
    if (const auto at = FindUserLine(lines, name)) lines.RemoveAt(*at);
    lines.Insert(record);
    if (auto failed = Write(lines, state_.userFilePath, NewFileMode::OwnerOnly)) return *failed;
    return Outcome{};
}

// The rules are checked before the file is locked or read, so a refused record costs no file
// access. After the refresh the first user of the box is selected, not the one just added: adding
// "zoe" beside "adam" leaves "adam" shown.
Outcome UserManagerModel::AddUser(const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    const std::string name = values_.userName;
    if (name.empty()) return UserNameEmpty();
    const UserRecord record = BuildRecord(name);
    const std::string line = FormatUserRecord(record);
    if (auto refused = CheckRecord(record, line, NameSource::Typed)) return *refused;
    if (Outcome stored = StoreUserRecord(name, line); !stored.notices.empty()) return stored;
    return RefreshUserLists();
}

// Works like AddUser but takes the name from the box's selection, so it can't rename a user. The
// name source is passed on because the rules distinguish typed names from selected ones.
Outcome UserManagerModel::UpdateUser(const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    const std::string name = users_.SelectedText();  // a typed name is not used
    if (name.empty()) return UserNameEmpty();
    const UserRecord record = BuildRecord(name);
    const std::string line = FormatUserRecord(record);
    if (auto refused = CheckRecord(record, line, NameSource::Selected)) return *refused;
    if (Outcome stored = StoreUserRecord(name, line); !stored.notices.empty()) return stored;
    return RefreshUserLists();
}

// Deletes by the name in the form, not by the selection. A name without a record is no error: the
// file is written back and the boxes are refreshed all the same. The user's entries in the
// allowing file are not touched.
Outcome UserManagerModel::DeleteUser(const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    const std::string name = values_.userName;
    // An empty box would otherwise delete a malformed line that has no name.
    if (name.empty()) return UserNameEmpty();
    if (state_.userFilePath.empty()) return NoFileNamed(DataFileKind::Users);
    std::optional<FileLock> lock;
    if (auto failed = Lock(state_.userFilePath, lock)) return *failed;
    LineList lines;
    std::optional<LongLine> longLine;
    if (auto failed = Read(state_.userFilePath, lines, longLine)) return *failed;
    if (longLine) return LongLineIn(*longLine);
    if (const auto at = FindUserLine(lines, name)) lines.RemoveAt(*at);
    if (auto failed = Write(lines, state_.userFilePath, NewFileMode::OwnerOnly)) return *failed;
    return RefreshUserLists();
}

Outcome UserManagerModel::AddAddress(const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    const std::string name = users_.SelectedText();
    const std::string address = values_.address;
    if (auto refused = CheckNewAllowEntry(name, address)) return *refused;
    if (state_.allowFilePath.empty()) return NoFileNamed(DataFileKind::Allow);

    // Work on the file as it is now, so an entry written meanwhile by another program is
    // not lost; AllowLines changes only once the file holds the change.
    std::optional<FileLock> lock;
    if (auto failed = Lock(state_.allowFilePath, lock)) return *failed;
    LineList lines;
    std::optional<LongLine> longLine;
    if (auto failed = Read(state_.allowFilePath, lines, longLine)) return *failed;
    if (longLine) return LongLineIn(*longLine);
    if (!lines.Append(FormatAllowEntry(name, address))) {
        // The list just read is kept even when nothing is written, so state_.allowLines matches
        // the file. It had no over-long line, hence the reset below.
        state_.allowLines = std::move(lines);
        allowLinesLongLine_.reset();
        return StoppedCommand();  // the user has this address already: nothing to write
    }
    if (auto failed = Write(lines, state_.allowFilePath, NewFileMode::Default)) return *failed;
    state_.allowLines = std::move(lines);
    allowLinesLongLine_.reset();
    addresses_.Insert(address);
    // Selects the first address in sorted order, which need not be the one just added.
    addresses_.Select(0);
    values_.address = addresses_.SelectedText();
    return Outcome{};
}

Outcome UserManagerModel::DeleteAddress(const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    const std::string name = users_.SelectedText();
    const std::string address = values_.address;
    // An empty address skips the file altogether, and only the selection and the field are
    // cleared.
    if (!address.empty()) {
        if (state_.allowFilePath.empty()) return NoFileNamed(DataFileKind::Allow);
        std::optional<FileLock> lock;
        if (auto failed = Lock(state_.allowFilePath, lock)) return *failed;
        LineList lines;
        std::optional<LongLine> longLine;
        if (auto failed = Read(state_.allowFilePath, lines, longLine)) return *failed;
        if (longLine) return LongLineIn(*longLine);
        lines.Remove(FormatAllowEntry(name, address));
        if (auto failed = Write(lines, state_.allowFilePath, NewFileMode::Default)) return *failed;
        state_.allowLines = std::move(lines);
        allowLinesLongLine_.reset();
        addresses_.Remove(address);
    }
    addresses_.Select(-1);
    values_.address.clear();
    return Outcome{};
}

// Switching a limit off sets its number to 0; switching it on keeps the number the form brought.
// The other limits are left as taken from the form.
Outcome UserManagerModel::SetLimit(UserLimit limit, const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    switch (limit) {
    case UserLimit::Download:
        if (!values_.downloadLimitOn) values_.downloadLimit = 0;
        break;
    case UserLimit::Upload:
        if (!values_.uploadLimitOn) values_.uploadLimit = 0;
        break;
    case UserLimit::Ratio:
        if (!values_.ratioOn) values_.ratio = 0;
        break;
    case UserLimit::MaxLogins:
        if (!values_.maxLoginsOn) values_.maxLogins = 0;
        break;
    }
    return Outcome{};
}

Outcome UserManagerModel::SelectGroup(long groupIndex) {
    groups_.Select(groupIndex);
    values_.group = groups_.SelectedText();
    return StoppedCommand();  // the box shows its entry; no other control changes
}

// Cancelling the first prompt changes nothing; cancelling the second keeps the allowing file
// already in use.
Outcome UserManagerModel::Open(FilePrompts& prompts) {
    const std::optional<std::string> users = prompts.AskToOpen(DataFileKind::Users, std::string());
    if (!users) return StoppedCommand();
    if (auto problem = CheckMaxBytes(Field::UsersFilePath, *users, kMaxPathBytes))
        return BadValue(std::move(*problem), Control::None);
    const std::optional<std::string> allow = prompts.AskToOpen(DataFileKind::Allow, std::string());
    if (allow) {
        if (auto problem = CheckMaxBytes(Field::AllowFilePath, *allow, kMaxPathBytes))
            return BadValue(std::move(*problem), Control::None);
    }
    // Both paths are assigned only after both have passed the length check, so a refused allowing
    // path does not leave the new users file paired with the old allowing file.
    state_.userFilePath = *users;
    if (allow) state_.allowFilePath = *allow;
    return Initialise();
}

// Initialise finds empty paths and so shows empty lists. The values are replaced here because
// ResetValues leaves some of them, such as the limit switches, as they were.
Outcome UserManagerModel::New() {
    state_.userFilePath.clear();
    state_.allowFilePath.clear();
    values_ = UserManagerValues{};
    level_ = -1;
    language_ = -1;
    return Initialise();
}

// Writes the users list as last read, not the form: values typed but not stored with Add or Update
// are not saved.
Outcome UserManagerModel::Save() {
    if (state_.userFilePath.empty()) return NoFileNamed(DataFileKind::Users);
    if (userLinesLongLine_) return LongLineIn(*userLinesLongLine_);
    if (auto failed = Write(state_.userLines, state_.userFilePath, NewFileMode::OwnerOnly))
        return *failed;
    return StoppedCommand();
}

// Goes in two halves. The users file is written and becomes the current one before the allowing
// file is asked for, so cancelling the second prompt, or a refusal or error there, does not undo
// the first half.
Outcome UserManagerModel::SaveAs(FilePrompts& prompts) {
    if (userLinesLongLine_) return LongLineIn(*userLinesLongLine_);
    const std::optional<std::string> users = prompts.AskToSave(DataFileKind::Users, std::string());
    if (!users) return StoppedCommand();
    if (auto problem = CheckMaxBytes(Field::UsersFilePath, *users, kMaxPathBytes))
        return BadValue(std::move(*problem), Control::None);
    if (auto failed = Write(state_.userLines, *users, NewFileMode::OwnerOnly)) return *failed;
    state_.userFilePath = *users;
    title_ = *users;  // the title names the file the dialog now writes

    const std::optional<std::string> allow = prompts.AskToSave(DataFileKind::Allow, std::string());
    if (!allow) return StoppedCommand();
    if (auto problem = CheckMaxBytes(Field::AllowFilePath, *allow, kMaxPathBytes))
        return BadValue(std::move(*problem), Control::None);
    if (allowLinesLongLine_) return LongLineIn(*allowLinesLongLine_);
    if (auto failed = Write(state_.allowLines, *allow, NewFileMode::Default)) return *failed;
    state_.allowFilePath = *allow;
    return StoppedCommand();
}

// Takes the form and marks the dialog as accepted; no file is written here.
Outcome UserManagerModel::Ok(const UserManagerForm& form) {
    if (auto failed = TakeValues(form)) return *failed;
    Outcome outcome;
    outcome.accepted = true;
    return outcome;
}

}  // namespace ftpd
