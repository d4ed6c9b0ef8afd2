#pragma once
// One change of a users file run from a script (ftpdconf user add, update, delete): the
// file is read once to find the user and written once, streamed (LineListRewrite.h), with
// the bytes the user management dialog would write and by its rules of a record
// (UserRecordRules.h). A command on a file of a million users then needs the memory of one
// on a file of ten. The caller holds the file's lock from before Open until the end.
#include <optional>
#include <string>

#include "formats/LineListRewrite.h"
#include "models/ModelNotice.h"
#include "models/ModelOutcome.h"
#include "models/UserManagerModel.h"
#include "models/UserRecordRules.h"

namespace ftpd {

class UserFileEdit {
public:
    UserFileEdit(std::string usersFile, std::string userName);

    // Reads the file. A file error stops the command; an over-long line is a warning, and
    // a change is then refused, for the file cannot be written back whole.
    ModelOutcome<> Open();

    bool HasUser() const { return record_.has_value(); }
    // The dialog's controls as they show the user (a new user's, when there is none).
    UserManagerForm CurrentForm() const { return FormOfValues(shown_); }

    // The dialog's commands on the user the edit was opened for: Add user takes the typed
    // name (which must be that one), Update user the selected one.
    UserManagerOutcome AddUser(const UserManagerForm& form);
    UserManagerOutcome UpdateUser(const UserManagerForm& form);
    UserManagerOutcome DeleteUser(const UserManagerForm& form);
    // Writes the change, once; the users file is created readable by its owner only.
    UserManagerOutcome WriteChanges();

private:
    UserManagerOutcome Store(const UserManagerForm& form, bool typedName);
    std::optional<UserManagerOutcome> RefusedForFile() const;
    bool FileHasGroup(const std::string& group) const;
    std::string ShownGroup(const std::string& group) const;

    std::string usersFile_;
    std::string userName_;
    std::optional<LineListRewrite> file_;
    std::optional<std::string> record_;  // the user's, as the dialog finds it
    UserRecordValues shown_;
    std::optional<LineListRewrite::Change> change_;
};

}  // namespace ftpd
