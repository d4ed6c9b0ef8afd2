#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/FileLock.h"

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
    UserSession(std::string usersFile, std::optional<std::string> allowFile,
                SessionUse use = SessionUse::Read);

    UserManagerModel& model() { return model_; }
    WizardState& state() { return state_; }
    const std::string& usersFile() const { return state_.userFilePath; }

    // Selects and shows `name`; false when the users file has no such user.
    bool ShowUser(std::string_view name);
    // Same, but a missing user is a CommandFailed naming the file.
    void ShowExistingUser(std::string_view name);

    // What the dialog's controls hold now, as a view would hand them to a command.
    UserManagerForm CurrentForm() const;

private:
    std::vector<FileLock> locks_;
    WizardState state_;
    UserManagerModel model_;
};

// The controls of the dialog opened on an empty users file: what a new user starts from.
UserManagerForm NewUserForm();

// Level and language as the options name them ("normal", "none"; "eng", "none").
std::optional<int> LevelIndex(std::string_view name);     // -1 for "none"
std::optional<int> LanguageIndex(std::string_view code);  // -1 for "none"
std::string LevelName(int index);                         // "" for none
std::string LanguageCode(int index);                      // "" for none

}  // namespace ftpd::cli
