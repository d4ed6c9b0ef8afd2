#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd::cli {

// The user management dialog, opened on a users file (and an allow file) as the welcome
// screen's Edit action opens it. Throws CommandFailed when the files cannot be read.
class UserSession {
public:
    UserSession(std::string usersFile, std::optional<std::string> allowFile);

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
