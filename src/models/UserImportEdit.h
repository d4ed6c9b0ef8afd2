#pragma once
// Many users added or replaced from a script (ftpdconf user import), each by the rules of
// the user management dialog's Add user (UserRecordRules.h) and with the bytes the dialog
// would write had they been typed in one after the other. The file is read once, its
// records found by name at once (UserRecordChain), and written once, after the last user,
// so that a refused one leaves the file as it was. The caller holds the file's lock from
// before Open until the end.
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/LineList.h"
#include "models/ModelOutcome.h"
#include "models/UserManagerModel.h"

namespace ftpd {

class UserRecordChain;

class UserImportEdit {
public:
    // `moreUsers`: about how many users the import brings, so the tables are sized once.
    UserImportEdit(std::string usersFile, std::size_t moreUsers);
    ~UserImportEdit();
    UserImportEdit(const UserImportEdit&) = delete;
    UserImportEdit& operator=(const UserImportEdit&) = delete;

    // Reads the file. A file error stops the command; an over-long line is a warning, and
    // every change is then refused, for the file cannot be written back whole.
    ModelOutcome<> Open();

    // The record of `name` the dialog would show now.
    std::optional<std::string_view> Record(std::string_view name);
    // Which of the users this import stored (from 0, in order) is `name`, if one is.
    std::optional<std::size_t> StoredAs(std::string_view name) const;

    // Add user with the form's typed name: that user's record is replaced, or added.
    // The same as PrepareRecord, then StoreRecord.
    UserManagerOutcome AddUser(const UserManagerForm& form);

    // The two halves of Add user, so that several threads can take the rules' work of many
    // users at once: the const ones change nothing and may run side by side, also while
    // one thread stores users with StoreRecord, one after the other, in their order, as
    // long as it stores at most the `moreUsers` the edit was made for.
    //
    // The record Record() gives for a name not stored by this import, when the file holds
    // at most one record of it (the inner nullopt: none). With more, which one comes first
    // depends on the changes before, and only Record() tells.
    std::optional<std::optional<std::string_view>> OnlyFileRecord(std::string_view name) const;
    // Why Add user refuses the form, or the record's line in `line`.
    std::optional<UserManagerOutcome> PrepareRecord(const UserManagerForm& form,
                                                    std::string& line) const;
    // Readies what StoreRecord of `name` will look at, a few users ahead.
    void Prefetch(std::string_view name) const;
    // Stores what PrepareRecord made of a form with the typed name `name`. The line is
    // copied, unless it lies in bytes handed to KeepLines.
    UserManagerOutcome StoreRecord(std::string_view name, std::string_view line,
                                   bool kept = false);
    // Keeps the bytes of lines stored, or about to be stored, with `kept`, for as long as
    // the edit lives: many users' lines are then not copied one by one.
    void KeepLines(std::vector<std::unique_ptr<std::string>> lines);
    // Whether a user was stored with a record other than the one it had: an import that
    // gives every user the record it has already changes nothing, although the dialog's
    // way of storing would reorder the file.
    bool ChangesRecords() const { return recordsChanged_; }
    // Writes the changes once, if there are any; a new file is readable by its owner only.
    UserManagerOutcome WriteChanges();

private:
    bool FileHasGroup(const std::string& group) const;
    // The dialog writes the file after each change and reads it back for the next command,
    // which puts the entries after the first in reverse order: the next command sees that.
    void ReadBackIfWritten();

    std::string usersFile_;
    std::size_t moreUsers_;
    std::unique_ptr<UserRecordChain> chain_;
    mutable std::once_flag groupsGathered_;
    mutable std::unordered_set<std::string> fileGroups_;  // of the file as it was read
    // What the stores change, on a cache line apart from what the helper threads read.
    alignas(64) std::vector<std::unique_ptr<std::string>> keptLines_;
    bool changed_ = false;
    bool writtenSinceRead_ = false;
    bool recordsChanged_ = false;
};

}  // namespace ftpd
