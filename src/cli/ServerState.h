#pragma once
// A server described in one state file (`ftpdconf apply`, `ftpdconf export-state`): the
// definition's settings by the design options' names, the users with their addresses, and
// the mount points. Keys are snake_case; docs/server-state.schema.json describes the same.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd::cli {

// A value and the line of the state file it stands on (from 1), for messages.
struct Located {
    std::string text;
    int line = 0;
};

enum class SettingKind { Text, Number, Path, Switch };

// One key of "settings" and the design option it stands for.
struct SettingKey {
    std::string_view key;
    std::string_view option;  // "--listen-port"; a switch also has "--no-..."
    SettingKind kind;
};

inline constexpr std::array<SettingKey, 24> kSettingKeys{{
    {"server_name", "--server-name", SettingKind::Text},
    {"listen_port", "--listen-port", SettingKind::Number},
    {"server_ip", "--server-ip", SettingKind::Text},
    {"auto_choose_ip", "--auto-choose-ip", SettingKind::Switch},
    {"root_directory", "--root-directory", SettingKind::Path},
    {"allow_anonymous", "--allow-anonymous", SettingKind::Switch},
    {"use_anonymous_max", "--use-anonymous-max", SettingKind::Switch},
    {"anonymous_max", "--anonymous-max", SettingKind::Number},
    {"use_user_max", "--use-user-max", SettingKind::Switch},
    {"user_max", "--user-max", SettingKind::Number},
    {"use_max_users_per_ip", "--use-max-users-per-ip", SettingKind::Switch},
    {"max_users_per_ip", "--max-users-per-ip", SettingKind::Number},
    {"ip_check_mode", "--ip-check-mode", SettingKind::Text},
    {"check_data_connection_ip", "--check-data-connection-ip", SettingKind::Switch},
    {"pasv_ip_rolling", "--pasv-ip-rolling", SettingKind::Switch},
    {"use_data_port_range", "--use-data-port-range", SettingKind::Switch},
    {"port_from", "--port-from", SettingKind::Number},
    {"port_to", "--port-to", SettingKind::Number},
    {"timeout", "--timeout", SettingKind::Switch},
    {"timeout_seconds", "--timeout-seconds", SettingKind::Number},
    {"startup", "--startup", SettingKind::Switch},
    {"vfs_file", "--vfs-file", SettingKind::Path},
    {"users_file", "--users-file", SettingKind::Path},
    {"allow_file", "--allow-file", SettingKind::Path},
}};

enum class FieldKind { Text, Number, Switch };

// One field of a user record and the option of `user add` / `user update` that sets it.
struct UserFieldKey {
    std::string_view key;
    std::string_view option;     // for a switch, the option that turns it on
    std::string_view offOption;  // for a switch, the one that turns it off
    FieldKind kind;
};

inline constexpr std::array<UserFieldKey, 12> kUserFieldKeys{{
    {"level", "--level", "", FieldKind::Text},
    {"group", "--group", "", FieldKind::Text},
    {"account_allowed", "--account-allowed", "--account-refused", FieldKind::Switch},
    {"download_limit", "--download-limit", "", FieldKind::Number},
    {"upload_limit", "--upload-limit", "", FieldKind::Number},
    {"ratio", "--ratio", "", FieldKind::Number},
    {"max_logins", "--max-logins", "", FieldKind::Number},
    {"ip_checking_disabled", "--disable-ip-check", "--enable-ip-check", FieldKind::Switch},
    {"downloaded", "--downloaded", "", FieldKind::Number},
    {"uploaded", "--uploaded", "", FieldKind::Number},
    {"note", "--note", "", FieldKind::Text},
    {"language", "--language", "", FieldKind::Text},
}};

struct StateUser {
    Located name;
    std::vector<std::pair<const UserFieldKey*, Located>> fields;  // as given
    std::optional<Located> password;                              // none: password_unchanged
    std::optional<std::vector<Located>> addresses;
    bool addressesExclusive = false;
};

struct StateMount {
    int line = 0;
    Located physical;  // absolute
    Located virtualPath;
    std::optional<Located> owner;
    std::optional<Located> group;
    std::optional<Located> permissions;
    std::optional<bool> inherit;
};

struct ServerState {
    std::string file;              // as named on the command line, for messages
    std::filesystem::path folder;  // absolute
    Located definition;            // absolute path of the *.ftpd file
    std::vector<std::pair<const SettingKey*, Located>> settings;  // paths made absolute
    std::vector<StateUser> users;
    bool usersGiven = false;
    bool usersExclusive = false;
    std::vector<StateMount> mounts;
    bool mountsGiven = false;
    bool mountsExclusive = false;

    const Located* Setting(std::string_view key) const;
};

// Past these a state file is refused before it is parsed, or while it is: a whole server
// of 20,000 users fits in the first; the second stops anchors and aliases that repeat a
// part of the file without bound.
inline constexpr std::size_t kMaxStateFileBytes = 8u << 20;
inline constexpr std::size_t kMaxStateValues = 1'000'000;

// Whether `text` is UTF-8, which a state file must be.
bool IsUtf8(std::string_view text);

// Reads and checks a state file ("-": standard input). Throws CommandFailed naming the
// file and the line for anything the file may not hold; nothing is written by it.
ServerState ReadStateFile(const std::string& name);

}  // namespace ftpd::cli
