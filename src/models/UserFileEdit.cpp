/*
 * Makes one change to one user's record in a users file, in steps that must come in order. Open
 * finds the user's record and works out the values to show. A command then checks a form and
 * leaves what is to be done in change_, without touching the file. WriteChanges carries that
 * change out. A refused command leaves change_ as it was, and a later accepted one replaces it, so
 * only the last accepted change is written.
 */
#include "models/UserFileEdit.h"

#include <stdexcept>
#include <utility>

#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/LineList.h"
#include "lists/SortedList.h"
#include "models/UserManagerFiles.h"

namespace ftpd {

UserFileEdit::UserFileEdit(std::string usersFile, std::string userName)
    : usersFile_(std::move(usersFile)), userName_(std::move(userName)) {
    // What the dialog shows before any user: a new user's values.
    shown_.values.accountAllowed = true;
    shown_.language = 0;  // "default"
}

ModelOutcome<> UserFileEdit::Open() {
    if (usersFile_.empty())
        return ModelOutcome<>::Of(ModelNotice::Of(UserManagerMessage::NoUsersFileNamed));
    try {
        file_.emplace(usersFile_);
        file_->Survey([this](std::string_view entry) { return IsRecordOf(entry, userName_); });
        // Copied into record_, because the commands later name this exact text as the line to
        // remove.
        if (const auto found = file_->FirstCandidate()) record_ = std::string(*found);
        if (record_) {
            shown_.values.userName = userName_;
            ShowRecordValues(
                *record_, [this](const std::string& group) { return ShownGroup(group); }, shown_);
        }
    } catch (const FileError& error) {
        // With both dropped, HasUser answers no and RefusedForFile throws, so nothing can be built
        // on a half-read file.
        file_.reset();
        record_.reset();
        return ModelOutcome<>::Of(ModelNotice::Of(error));
    }
    if (file_->longLine()) return ModelOutcome<>::Of(ModelNotice::LongLineKept(*file_->longLine()));
    return {};
}

// The group box holds every group of the file, so a record's own group is selected; a
// record too short to have one selects the box's first, which only the whole file tells.
std::string UserFileEdit::ShownGroup(const std::string& group) const {
    // Runs only from Open, after record_ is set, since it reads *record_. Where the field is
    // missing, the file is read again for its groups: with "ftp" and "staff" in the box and a
    // group that Find does not know (-1), row 0 is selected and "ftp" returned. With no groups,
    // the row is -1 and the text empty.
    std::string own;
    if (GetField(3, *record_, own, ':')) return group;
    SortedList groups{SortedList::Repeats::Drop};
    groups.Assign(LookUpUser(usersFile_, userName_, LookUpGroups::All).groups);
    const long found = groups.Find(group);
    groups.Select(found >= 0 ? found : (groups.empty() ? -1 : 0));
    return std::string(groups.SelectedText());
}

// Asked only for a group with a blank at its end or a control byte: one more read then.
bool UserFileEdit::FileHasGroup(const std::string& group) const {
    // The callback returns nothing, so the scan goes on after a match; testing `found` first
    // spares the later entries the field lookup.
    bool found = false;
    std::string field;
    ForEachEntryOfFile(usersFile_, [&](std::string_view entry) {
        if (!found && GetField(3, entry, field, ':') && field == group) found = true;
    });
    return found;
}

std::optional<UserManagerOutcome> UserFileEdit::RefusedForFile() const {
    if (!file_) throw std::logic_error("UserFileEdit: the users file was not opened");
    if (file_->longLine()) return StoppedCommand(ModelNotice::LongLineRefused(*file_->longLine()));
    return std::nullopt;
}

// The checks run from the form to the name, the record's rules and last the file, and the first
// refusal is returned. Members are assigned only once all have passed.
UserManagerOutcome UserFileEdit::Store(const UserManagerForm& form, bool typedName) {
    UserRecordValues taken;
    if (auto refused = TakeFormValues(form, taken)) return *refused;
    // Updating a user the file does not hold gives an empty name here, and so ends in the
    // UserNameEmpty notice.
    const std::string name = typedName ? taken.values.userName : (record_ ? userName_ : "");
    if (name.empty()) return StoppedCommand(ModelNotice::Of(UserManagerMessage::UserNameEmpty));
    // record_ belongs to userName_: under another name the change would remove one user's record
    // and add another's.
    if (name != userName_) throw std::logic_error("UserFileEdit: another user than the one opened");
    const UserRecord record = RecordOfValues(name, taken);
    const std::string line = FormatUserRecord(record);
    if (auto refused = CheckRecordValues(
            record, line, typedName ? RecordNameSource::Typed : RecordNameSource::Selected,
            [this](const std::string& group) { return FileHasGroup(group); }))
        return *refused;
    if (auto refused = RefusedForFile()) return *refused;
    shown_ = std::move(taken);
    // With no record found, `removed` is empty and the line is purely added. With one found, the
    // line replaces it, for Add user as well as for Update user.
    change_ = LineListRewrite::Change{
        .removed = record_, .added = line, .where = LineListRewrite::Where::InsertionRule};
    return UserManagerOutcome{};
}

UserManagerOutcome UserFileEdit::AddUser(const UserManagerForm& form) { return Store(form, true); }

UserManagerOutcome UserFileEdit::UpdateUser(const UserManagerForm& form) {
    return Store(form, false);
}

UserManagerOutcome UserFileEdit::DeleteUser(const UserManagerForm& form) {
    UserRecordValues taken;
    if (auto refused = TakeFormValues(form, taken)) return *refused;
    // An empty box would otherwise delete a malformed line that has no name.
    if (taken.values.userName.empty())
        return StoppedCommand(ModelNotice::Of(UserManagerMessage::UserNameEmpty));
    if (taken.values.userName != userName_)
        throw std::logic_error("UserFileEdit: another user than the one opened");
    if (auto refused = RefusedForFile()) return *refused;
    change_ = LineListRewrite::Change{.removed = record_, .added = std::nullopt};
    return UserManagerOutcome{};
}

UserManagerOutcome UserFileEdit::WriteChanges() {
    if (!change_) return UserManagerOutcome{};
    try {
        file_->Write(*change_, NewFileMode::OwnerOnly);
    } catch (const FileError& error) {
        return StoppedCommand(ModelNotice::Of(error));
    }
    // Cleared only after a successful write: a failed one keeps the change for another call, while
    // a call after success writes nothing.
    change_.reset();
    return UserManagerOutcome{};
}

}  // namespace ftpd
