/*
 * Stores many user records into a users file held in memory, and writes the file back once at the
 * end. Open loads the file into chain_, which the other methods work on. PrepareRecord turns a
 * form into a checked line without altering the chain's records, and StoreRecord puts such a line
 * in place of the name's earlier record; AddUser does both. After a store the chain is read back
 * only when Record or the next StoreRecord needs it, which writtenSinceRead_ keeps track of.
 */
#include "models/UserImportEdit.h"

#include <stdexcept>
#include <utility>

#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/GetField.h"
#include "formats/UserRecord.h"
#include "models/UserRecordChain.h"
#include "models/UserRecordRules.h"

namespace ftpd {

UserImportEdit::UserImportEdit(std::string usersFile, std::size_t moreUsers)
    : usersFile_(std::move(usersFile)), moreUsers_(moreUsers) {}

// Destroying chain_ through its unique_ptr needs the complete UserRecordChain type, which is
// included here.
UserImportEdit::~UserImportEdit() = default;

ModelOutcome<> UserImportEdit::Open() {
    if (usersFile_.empty())
        return ModelOutcome<>::Of(ModelNotice::Of(UserManagerMessage::NoUsersFileNamed));
    try {
        // A file not written yet holds no users.
        std::optional<LargeBytes> bytes = ReadWholeFileLarge(usersFile_);
        chain_ = std::make_unique<UserRecordChain>(bytes ? std::move(*bytes) : LargeBytes{},
                                                   usersFile_, moreUsers_);
    } catch (const FileError& error) {
        // Without a chain, a later Record or PrepareRecord throws instead of answering as if the
        // file were empty.
        chain_.reset();
        return ModelOutcome<>::Of(ModelNotice::Of(error));
    }
    // Only a warning at this point: the chain stays and can be searched, but StoreRecord will
    // refuse every line.
    if (chain_->longLine()) return ModelOutcome<>::Of(ModelNotice::LongLineKept(*chain_->longLine()));
    return {};
}

// Several lookups after one store cost a single ReadBack, as the flag is cleared by the first.
void UserImportEdit::ReadBackIfWritten() {
    if (!writtenSinceRead_) return;
    writtenSinceRead_ = false;
    chain_->ReadBack();
}

std::optional<std::string_view> UserImportEdit::Record(std::string_view name) {
    if (!chain_) throw std::logic_error("UserImportEdit: the users file was not opened");
    ReadBackIfWritten();
    return chain_->Find(name);
}

// Does not read the chain back first, unlike Record, and so can be const.
std::optional<std::size_t> UserImportEdit::StoredAs(std::string_view name) const {
    if (!chain_) throw std::logic_error("UserImportEdit: the users file was not opened");
    return chain_->InsertedAs(name);
}

// The dialog's group box holds the groups of the file as it was read: a group with a
// blank at its end or a control byte is kept only when picked from there. Asked only for
// such a group.
bool UserImportEdit::FileHasGroup(const std::string& group) const {
    // The file's groups are gathered at the first question, once, and only then: a scan
    // for each row of a big import would cost the file each time. The helper threads may
    // ask at once.
    std::call_once(groupsGathered_, [this] {
        // The callback answers false even after storing a group, since it gathers and does not
        // search. Other threads wait in call_once until the set is complete; after that it is only
        // read, so the lookup below needs no lock.
        std::string field;
        chain_->AnyFileRecord([&](std::string_view record) {
            if (GetField(3, record, field, ':')) fileGroups_.insert(field);
            return false;
        });
    });
    return fileGroups_.contains(group);
}

// The two optionals tell three cases apart. Two records of the name give an empty outer optional;
// none gives an outer one holding an empty inner one; exactly one gives that record. A caller must
// test the outer before the inner.
std::optional<std::optional<std::string_view>> UserImportEdit::OnlyFileRecord(
    std::string_view name) const {
    if (!chain_) throw std::logic_error("UserImportEdit: the users file was not opened");
    std::string_view first;
    const std::size_t count = chain_->FileRecordsOf(name, first);
    if (count > 1) return std::nullopt;
    return count == 1 ? std::optional<std::string_view>(first) : std::nullopt;
}

// Returns nothing when the record is accepted. `line` is filled before the record's rules are
// checked, so it may hold text after a refusal too and is to be used only without one.
std::optional<UserManagerOutcome> UserImportEdit::PrepareRecord(const UserManagerForm& form,
                                                                std::string& line) const {
    if (!chain_) throw std::logic_error("UserImportEdit: the users file was not opened");
    UserRecordValues taken;
    if (auto refused = TakeFormValues(form, taken)) return refused;
    const std::string& name = taken.values.userName;
    if (name.empty()) return StoppedCommand(ModelNotice::Of(UserManagerMessage::UserNameEmpty));
    const UserRecord record = RecordOfValues(name, taken);
    line = FormatUserRecord(record);
    return CheckRecordValues(record, line, RecordNameSource::Typed,
                             [this](const std::string& group) { return FileHasGroup(group); });
}

void UserImportEdit::Prefetch(std::string_view name) const {
    if (chain_) chain_->Prefetch(name);
}

// Moving the pointers leaves each string object where it is, also when keptLines_ grows, so views
// of these lines stay valid. Strings held directly in the vector could move, and short ones would
// take their bytes along.
void UserImportEdit::KeepLines(std::vector<std::unique_ptr<std::string>> lines) {
    for (auto& line : lines) keptLines_.push_back(std::move(line));
}

// Needs a successful Open. It changes the chain and the flags without a lock, so calls must come
// one at a time, even where lines are prepared on several threads.
UserManagerOutcome UserImportEdit::StoreRecord(std::string_view name, std::string_view line,
                                               bool kept) {
    if (chain_->longLine()) return StoppedCommand(ModelNotice::LongLineRefused(*chain_->longLine()));
    ReadBackIfWritten();
    const std::optional<std::string_view> replaced = chain_->Remove(name);
    // Compared before the insertion below. Storing the very line that was there leaves
    // recordsChanged_ alone, though changed_ is still set and the file will be written.
    if (!replaced || *replaced != line) recordsChanged_ = true;
    if (kept) {
        chain_->InsertKept(line);
    } else {
        chain_->Insert(line);
    }
    writtenSinceRead_ = true;
    changed_ = true;
    return UserManagerOutcome{};
}

UserManagerOutcome UserImportEdit::AddUser(const UserManagerForm& form) {
    std::string line;
    if (auto refused = PrepareRecord(form, line)) return *refused;
    return StoreRecord(form.userName, line);
}

UserManagerOutcome UserImportEdit::WriteChanges() {
    if (!changed_) return UserManagerOutcome{};
    try {
        WriteLines(*chain_, usersFile_, NewFileMode::OwnerOnly);
    } catch (const FileError& error) {
        return StoppedCommand(ModelNotice::Of(error));
    }
    // Reached only after a successful write, so a failed one can be tried again.
    changed_ = false;
    return UserManagerOutcome{};
}

}  // namespace ftpd
