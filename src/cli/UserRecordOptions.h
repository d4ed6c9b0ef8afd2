#pragma once
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace ftpd {
struct UserManagerForm;
}

namespace ftpd::cli {

// The options that set a user's fields, shared by `user add` and `user update`.
struct UserRecordOptions {
    std::optional<std::string> level;
    std::optional<std::string> language;
    std::optional<std::string> group;
    std::optional<std::string> note;
    std::optional<std::string> downloadLimit;
    std::optional<std::string> uploadLimit;
    std::optional<std::string> ratio;
    std::optional<std::string> maxLogins;
    std::optional<std::string> downloaded;
    std::optional<std::string> uploaded;
    bool accountAllowed = true;
    CLI::Option* accountAllowedOption = nullptr;
    bool ipCheckingDisabled = false;
    CLI::Option* ipCheckingOption = nullptr;

    bool passwordStdin = false;
    bool askPassword = false;
    bool noPassword = false;

    void AddTo(CLI::App& command);
    // Copies the options given into `form` (the others stay). Throws UsageError for a level
    // or language the boxes do not offer.
    void ApplyTo(UserManagerForm& form) const;
    // The password the options ask for: read from standard input, asked on the terminal
    // (twice), empty, or nullopt for "keep". `askWhenUnsaid`: with no password option, ask
    // on a terminal and refuse without one (for a new user).
    std::optional<std::string> Password(const std::string& userName, bool askWhenUnsaid) const;
};

}  // namespace ftpd::cli
