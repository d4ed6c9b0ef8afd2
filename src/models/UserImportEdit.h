#pragma once
// Many users added or replaced from a script (ftpdconf user import), each by the rules of
// the user management dialog's Add user (UserRecordRules.h) and with the bytes the dialog
// would write had they been typed in one after the other. The file is read once, its
// records found by name at once (UserRecordChain), and written once, after the last user,
// so that a refused one leaves the file as it was. The caller holds the file's lock from
// before Open until the end.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    UserManagerOutcome AddUser(const UserManagerForm& form);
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
    bool changed_ = false;
    bool writtenSinceRead_ = false;
};

}  // namespace ftpd
