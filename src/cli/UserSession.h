#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/FileLock.h"

#include "models/AllowFileEdit.h"
#include "models/UserFileEdit.h"
#include "models/UserImportEdit.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd::cli {

// What a command does with the files it opens. A changing command holds the files' locks
// from before it reads them until it ends, so that two commands at once lose nothing; a
// reading command takes no lock and never waits.
enum class SessionUse { Read, Change };

// The user management dialog, opened on a users file (and an allow file) as the welcome
// screen's Edit action opens it. Throws CommandFailed when the files cannot be read.
class UserSession {
public:
    // Every user in the boxes, as the dialog shows them.
    UserSession(std::string usersFile, std::optional<std::string> allowFile,
                SessionUse use = SessionUse::Read);
    // For a command that shows `userName` and the user's addresses: the files are looked
    // up once, here, without a lock.
    UserSession(std::string usersFile, std::optional<std::string> allowFile,
                std::string_view userName);

    UserManagerModel& model() { return model_; }
    WizardState& state() { return state_; }
    const std::string& usersFile() const { return state_.userFilePath; }

    // Whether the users file has the user the session was opened for.
    bool HasUser() const { return model_.users().selected() >= 0; }
    // Same, but a missing user is a CommandFailed naming the file.
    void RequireUser(std::string_view name) const;
    // What the dialog's controls hold now, as a view would hand them to a command.
    UserManagerForm CurrentForm() const;

private:
    std::vector<FileLock> locks_;
    WizardState state_;
    UserManagerModel model_;
};

// A users file opened for one change of one user (user add, update, delete), read once and
// written once without holding the file (UserFileEdit). The file's lock is held from before
// the read until the session ends. Throws CommandFailed when the file cannot be read.
class UserEditSession {
public:
    UserEditSession(std::string usersFile, std::string userName);

    UserFileEdit& edit() { return edit_; }
    const std::string& usersFile() const { return usersFile_; }
    bool HasUser() const { return edit_.HasUser(); }
    // A missing user is a CommandFailed naming the file.
    void RequireUser(std::string_view name) const;
    // Writes the change, once; throws CommandError when that failed.
    void WriteChanges();
    UserManagerForm CurrentForm() const { return edit_.CurrentForm(); }

private:
    std::string usersFile_;
    std::vector<FileLock> locks_;
    UserFileEdit edit_;
};

// A users file opened for many users' changes in a row (user import), read once and written
// once (UserImportEdit). The file's lock is held from before the read until the session
// ends. Throws CommandFailed when the file cannot be read.
class UserImportSession {
public:
    // `moreUsers`: about how many users the import brings.
    UserImportSession(std::string usersFile, std::size_t moreUsers);

    UserImportEdit& edit() { return edit_; }
    // Writes the changes, once; throws CommandError when that failed.
    void WriteChanges();

private:
    std::vector<FileLock> locks_;
    UserImportEdit edit_;
};

// An IP allowing file opened for one change of one user's address (allow add, delete), read
// once and written once without holding the file (AllowFileEdit). Both files' locks are held
// from before the reads until the session ends. Throws CommandFailed when a file cannot be
// read.
class AllowEditSession {
public:
    AllowEditSession(std::string usersFile, std::string allowFile, std::string userName,
                     std::string address);

    AllowFileEdit& edit() { return edit_; }
    const std::string& allowFile() const { return allowFile_; }
    // A missing user is a CommandFailed naming the users file.
    void RequireUser(std::string_view name) const;
    // Writes the change, once; throws CommandError when that failed.
    void WriteChanges();

private:
    std::string usersFile_;
    std::string allowFile_;
    std::vector<FileLock> locks_;
    AllowFileEdit edit_;
};

// The controls of the dialog opened on an empty users file: what a new user starts from.
UserManagerForm NewUserForm();

// Level and language as the options name them ("normal", "none"; "eng", "none").
std::optional<int> LevelIndex(std::string_view name);     // -1 for "none"
std::optional<int> LanguageIndex(std::string_view code);  // -1 for "none"
std::string LevelName(int index);                         // "" for none
std::string LanguageCode(int index);                      // "" for none

}  // namespace ftpd::cli
