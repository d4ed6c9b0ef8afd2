/*
 * Turns the gap between a parsed state file and a server's present files into command lines; it
 * returns commands and writes no file itself. PlanDesign compares the settings with the
 * definition. FilesOfDefinition then reads the data file paths from that definition, so it needs
 * the design step's result on disk or staged. PlanData compares users, addresses and mount points
 * with those files, in that order. Comparisons are mostly between strings, so they rely on the
 * forms in which the state reader stores its values, such as "true" and "false" for switches.
 */
#include "cli/StatePlan.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "cli/Catalogue.h"
#include "cli/Errors.h"
#include "cli/UserSession.h"
#include "formats/DefinitionReader.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineListReader.h"
#include "formats/MountLine.h"
#include "formats/StagedFiles.h"
#include "formats/StartupList.h"
#include "formats/UserRecord.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const ServerState& state, int line, const std::string& text) {
    throw CommandFailed(Fill("%1:%2: %3", {state.file, std::to_string(line), text}));
}

// Name and value stay in one argument, as in "--owner=bob", so a value that is empty or begins
// with "-" still belongs to its option.
std::string Option(std::string_view name, const std::string& value) {
    return std::string(name) + "=" + value;
}

// Each line of a file as it is now, staged or on disk; "" for a missing one.
template <class Visit>
void ForEachLine(const std::string& file, Visit visit) {
    // An empty path stands for a file the definition does not name; it has no lines to visit.
    if (file.empty()) return;
    std::optional<std::string> bytes;
    try {
        bytes = ReadWholeFile(file);
    } catch (const FileError& error) {
        throw CommandFailed(Utf8(FileErrorText(error)));
    }
    // A missing file counts as one without lines, so everything the state describes is then
    // planned as an addition.
    if (!bytes) return;
    // Empty lines are dropped here, so the visitors never parse a record out of nothing.
    CutRawLines(*bytes, [&visit](const FileLine& line) {
        if (!line.text.empty()) visit(line.text);
    });
}

// A record's field as the state file writes it.
std::string FieldOf(const UserRecord& record, std::string_view key) {
    // The result is compared as a string with the value the reader stored, so each form here must
    // match the reader's: switches as "true" or "false", numbers as plain digits.
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    if (key == "level") {
        // A level below kNoLevel is looked up by name; one without a name reads as "none", the
        // same as no level at all.
        const std::string name = record.level < kNoLevel ? LevelName(record.level) : "";
        return name.empty() ? "none" : name;
    }
    if (key == "group") return record.group;
    if (key == "account_allowed") return flag(record.accountAllowed);
    if (key == "download_limit") return std::to_string(record.downloadLimit);
    if (key == "upload_limit") return std::to_string(record.uploadLimit);
    if (key == "ratio") return std::to_string(record.ratio);
    if (key == "max_logins") return std::to_string(record.maxLogins);
    if (key == "ip_checking_disabled") return flag(record.ipCheckingDisabled);
    if (key == "downloaded") return std::to_string(record.downloaded);
    if (key == "uploaded") return std::to_string(record.uploaded);
    if (key == "note") return record.note;
    // What remains is taken to be the language. A new key in the table of user fields needs its
    // own line above, or it would be compared with the language.
    return record.language.empty() ? "none" : record.language;
}

// Each field the state gives becomes one option, whether or not its value differs: Differs decides
// about the user as a whole, not field by field.
void AddFieldOptions(const StateUser& user, PlannedCommand& step) {
    std::vector<std::string>& arguments = step.arguments;
    for (const auto& [field, value] : user.fields) {
        // The origin ties the option back to the key and its line, so that a refusal of "--group",
        // for instance, can point into the state file.
        step.origins.push_back({std::string(field->option), std::string(field->key), value.line});
        if (field->kind == FieldKind::Switch)
            arguments.emplace_back(value.text == "true" ? field->option : field->offOption);
        else
            arguments.push_back(Option(field->option, value.text));
    }
}

// Looks only at what the state gives. A field left out is not a difference, and a user with
// neither password nor fields never differs from the record.
bool Differs(const StateUser& user, const UserRecord& record) {
    if (user.password && user.password->text != record.password) return true;
    return std::any_of(user.fields.begin(), user.fields.end(), [&](const auto& field) {
        return FieldOf(record, field.first->key) != field.second.text;
    });
}

void PlanUsers(const ServerState& state, const ServerFiles& files,
               std::vector<PlannedCommand>& plan) {
    std::unordered_map<std::string, UserRecord> current;
    std::vector<std::string> order;
    ForEachLine(files.users, [&](std::string_view line) {
        std::string name = UserNameOf(line);
        // The first line of a name wins; later lines with the same name are not compared.
        if (current.contains(name)) return;
        // The map has no order of its own, so the names are also kept in the file's order, which
        // the delete commands follow.
        order.push_back(name);
        current.emplace(std::move(name), ParseUserRecord(line));
    });
    const std::vector<std::string> usersFile = {"--users-file", files.users};
    for (const StateUser& user : state.users) {
        const auto found = current.find(user.name.text);
        if (found != current.end() && !Differs(user, found->second)) continue;
        // Reached by a user with "password_unchanged: true" and by one that only a group names:
        // neither gives a password to start a new record with.
        if (found == current.end() && !user.password) {
            Fail(state, user.name.line,
                 Fill(Utf8(CliTr::tr("user %1 is not in %2 yet: give its “password”")),
                      {user.name.text, files.users}));
        }
        // The command is built from left to right: verb, users file, field options, password
        // switch and, last, the name.
        PlannedCommand step{
            user.name.line, {"user", found == current.end() ? "add" : "update"}, std::nullopt, {}};
        step.arguments.insert(step.arguments.end(), usersFile.begin(), usersFile.end());
        AddFieldOptions(user, step);
        if (user.password) {
            // The password travels beside the arguments, in step.password, and the option tells
            // the command to take it from standard input.
            step.arguments.emplace_back("--password-stdin");
            step.password = user.password->text;
        }
        // After "--" nothing is read as an option, so a user name that begins with "-" remains a
        // name.
        step.arguments.insert(step.arguments.end(), {"--", user.name.text});
        plan.push_back(std::move(step));
    }
    // Without "exclusive" the state speaks only of the users it names, and the others in the file
    // stay.
    if (!state.usersExclusive) return;
    // state.users also holds the members that only a group names, so being listed in a group is
    // enough to keep a user.
    std::unordered_set<std::string> named;
    for (const StateUser& user : state.users) named.insert(user.name.text);
    for (const std::string& name : order) {
        if (named.contains(name)) continue;
        PlannedCommand step{1,
                            {"user", "delete", "--users-file", files.users, "--with-addresses"},
                            std::nullopt,
                            {}};
        // The allowing file and the virtual file system file are passed on only when the
        // definition names them; an empty path would not be a file.
        if (!files.allow.empty())
            step.arguments.insert(step.arguments.end(), {"--allow-file", files.allow});
        if (!files.vfs.empty())
            step.arguments.insert(step.arguments.end(), {"--vfs-file", files.vfs});
        step.arguments.insert(step.arguments.end(), {"--", name});
        plan.push_back(std::move(step));
    }
}

void PlanAddresses(const ServerState& state, const ServerFiles& files,
                   std::vector<PlannedCommand>& plan) {
    std::unordered_map<std::string, std::vector<std::string>> current;
    ForEachLine(files.allow, [&](std::string_view line) {
        const std::size_t at = line.find('@');
        if (at == std::string_view::npos) return;  // an entry for every user: not one user's
        current[std::string(line.substr(0, at))].emplace_back(line.substr(at + 1));
    });
    for (const StateUser& user : state.users) {
        // No "addresses" key leaves the user's lines alone. A given but empty list goes on, and
        // together with "exclusive" it removes them all.
        if (!user.addresses) continue;
        if (files.allow.empty()) {
            Fail(state, user.name.line,
                 Utf8(CliTr::tr("the definition names no IP allowing file for the addresses")));
        }
        // A user without lines gets an empty list from operator[], so every address in the state
        // counts as missing.
        const std::vector<std::string>& has = current[user.name.text];
        const auto step = [&](const char* verb, int line, const std::string& address) {
            plan.push_back({line,
                            {"allow", verb, "--users-file", files.users, "--allow-file",
                             files.allow, "--", user.name.text, address},
                            std::nullopt,
                            {}});
        };
        // Addresses are compared as text, so another spelling of the same address counts as a
        // different one.
        for (const Located& address : *user.addresses)
            if (std::find(has.begin(), has.end(), address.text) == has.end())
                step("add", address.line, address.text);
        if (!user.addressesExclusive) continue;
        for (const std::string& address : has) {
            const bool named = std::any_of(user.addresses->begin(), user.addresses->end(),
                                           [&](const Located& a) { return a.text == address; });
            // An address to delete has no line in the state file; the line of the user's name
            // stands in for it.
            if (!named) step("delete", user.name.line, address);
        }
    }
}

// Plans "vfs add" for new virtual paths, "vfs update" with just the changed options for known
// ones, and deletes the rest when the list is exclusive.
void PlanMounts(const ServerState& state, const ServerFiles& files,
                std::vector<PlannedCommand>& plan) {
    std::unordered_map<std::string, MountLine> current;
    std::vector<std::string> order;
    ForEachLine(files.vfs, [&](std::string_view line) {
        MountLine mount = ParseMountLine(line);
        // As with users, the first line for a virtual path is the one compared.
        if (current.contains(mount.virtualPath)) return;
        order.push_back(mount.virtualPath);
        // The key is copied before the record is moved from, because a pair builds its first
        // member before its second.
        current.emplace(mount.virtualPath, std::move(mount));
    });
    // These options go into every vfs command. Without a users file, present or staged, the
    // command is told so with "--no-users-file".
    std::vector<std::string> common = {"--vfs-file", files.vfs};
    if (ExistsOrStaged(files.users))
        common.insert(common.end(), {"--users-file", files.users});
    else
        common.emplace_back("--no-users-file");
    for (const StateMount& mount : state.mounts) {
        const auto found = current.find(mount.virtualPath.text);
        std::vector<std::string> fields;
        // Adds an option only when the state gives the value and it is new or different; a value
        // left out of the state keeps what the file has.
        const auto text = [&](const std::optional<Located>& value, const char* option,
                              const std::string& now) {
            if (value && (found == current.end() || value->text != now))
                fields.push_back(Option(option, value->text));
        };
        // An empty record stands in for a mount point not in the file yet, so that `now` can be a
        // reference in both cases. It has to live as long as `now` does.
        const MountLine none;
        const MountLine& now = found == current.end() ? none : found->second;
        // A new mount point without owners has "default" by the file's choice: no warning.
        const Located byDefault{kDefaultOwner, mount.line};
        const bool added = found == current.end();
        text(added && !mount.owner ? std::optional(byDefault) : mount.owner, "--owner",
             now.ownerUser);
        text(added && !mount.group ? std::optional(byDefault) : mount.group, "--group",
             now.ownerGroup);
        text(mount.permissions, "--permissions", now.permissionDigits);
        if (mount.inherit && (found == current.end() || *mount.inherit != now.inherit))
            fields.emplace_back(*mount.inherit ? "--inherit" : "--no-inherit");
        PlannedCommand step{mount.line, {"vfs"}, std::nullopt, {}};
        if (found == current.end()) {
            step.arguments.emplace_back("add");
        } else {
            // Nothing differs, so the step begun above is dropped without reaching the plan.
            if (fields.empty() && now.physicalPath == mount.physical.text) continue;
            step.arguments.emplace_back("update");
            // An update changes the physical path through an option, whereas an add takes it as an
            // argument before the virtual path.
            if (now.physicalPath != mount.physical.text)
                fields.push_back(Option("--physical-path", mount.physical.text));
        }
        step.arguments.insert(step.arguments.end(), common.begin(), common.end());
        step.arguments.insert(step.arguments.end(), fields.begin(), fields.end());
        step.arguments.emplace_back("--");
        if (found == current.end()) step.arguments.push_back(mount.physical.text);
        step.arguments.push_back(mount.virtualPath.text);
        plan.push_back(std::move(step));
    }
    if (!state.mountsExclusive) return;
    for (const std::string& path : order) {
        // Compared by virtual path alone: a mount point whose physical path changed is still
        // named, and was updated above.
        const bool named =
            std::any_of(state.mounts.begin(), state.mounts.end(),
                        [&](const StateMount& m) { return m.virtualPath.text == path; });
        if (named) continue;
        PlannedCommand step{1, {"vfs", "delete"}, std::nullopt, {}};
        step.arguments.insert(step.arguments.end(), common.begin(), common.end());
        step.arguments.insert(step.arguments.end(), {"--", path});
        plan.push_back(std::move(step));
    }
}

// Works on the text of the path, against the current directory: "/srv/a/../b" becomes "/srv/b".
// Symbolic links are not resolved, so two names of one folder through a link count as different.
std::string Absolute(const std::string& path) {
    return fs::absolute(path).lexically_normal().string();
}

// The physical path of the "/" mount point of a virtual file system file.
std::string RootMount(const std::string& vfs) {
    std::string root;
    ForEachLine(vfs, [&](std::string_view line) {
        MountLine mount = ParseMountLine(line);
        // The first "/" line with a physical path wins; later ones do not replace it.
        if (root.empty() && mount.virtualPath == "/") root = mount.physicalPath;
    });
    return root;
}

// Whether a setting's value differs from what the definition holds now.
bool SettingDiffers(const SettingKey& setting, const std::string& value, const ReadDefinition& read,
                    const ServerState& state) {
    // Each key is matched with the field that holds it; the value's form was checked by the
    // reader.
    const ServerDefinition& d = read.definition;
    const std::string_view key = setting.key;
    const auto number = [&](std::uint64_t now) {
        // Ten digits fit in 64 bits, so stoull cannot overflow. Comparing numbers rather than text
        // makes "0021" equal to 21.
        return std::stoull(value) != now;  // the reader took 1 to 10 digits
    };
    // The definition holds switches as integers, and anything but 0 counts as on.
    const auto flag = [&](int now) { return (value == "true") != (now != 0); };
    if (key == "server_name") return value != d.serverName;
    if (key == "listen_port") return number(d.listenPort);
    if (key == "server_ip") return value != d.serverIp;
    if (key == "auto_choose_ip") return flag(d.autoChooseIp);
    // The root directory is compared with the "/" line of the virtual file system file, which is
    // where it is kept.
    if (key == "root_directory") return Absolute(value) != Absolute(RootMount(read.paths.vfs));
    if (key == "allow_anonymous") return flag(d.allowAnonymous);
    if (key == "use_anonymous_max") return flag(d.useAnonymousMax);
    if (key == "anonymous_max") return number(d.anonymousMax);
    if (key == "use_user_max") return flag(d.useUserMax);
    if (key == "user_max") return number(d.userMax);
    if (key == "use_max_users_per_ip") return flag(d.useMaxUsersPerIp);
    if (key == "max_users_per_ip") return number(d.maxUsersPerIp);
    if (key == "ip_check_mode") {
        // The state may give the mode as a word or as its digit: for a mode of 2, both
        // "after-login" and "2" are no difference.
        static const char* const modes[][2] = {
            {"none", "0"}, {"before-login", "1"}, {"after-login", "2"}};
        // A mode outside 0 to 2 has no row in the table. Calling it different keeps the index in
        // range and lets the design step set the value.
        if (d.ipCheckMode < 0 || d.ipCheckMode > 2) return true;
        return value != modes[d.ipCheckMode][0] && value != modes[d.ipCheckMode][1];
    }
    if (key == "check_data_connection_ip") return flag(d.checkDataConnectionIp);
    if (key == "pasv_ip_rolling") return flag(d.pasvIpRolling);
    if (key == "use_data_port_range") return flag(d.useDataPortRange);
    if (key == "port_from") return number(d.portFrom);
    if (key == "port_to") return number(d.portTo);
    if (key == "timeout") return flag(d.timeoutEnabled);
    if (key == "timeout_seconds") return number(static_cast<std::uint64_t>(d.timeoutSeconds));
    if (key == "startup") {
        if (value == "false") return false;  // design adds the entry, never takes it away
        bool listed = false;
        // The entry has to equal a whole line of the startup list in the server's folder.
        const std::string entry = StartupEntryFor(state.definition.text);
        ForEachLine((state.folder / kStartupListFileName).string(),
                    [&](std::string_view line) { listed = listed || line == entry; });
        return !listed;
    }
    // The three file paths are left; whatever is neither "vfs_file" nor "users_file" is compared
    // with the allowing file, so a new setting must be handled above.
    const std::string& path = key == "vfs_file"     ? read.paths.vfs
                              : key == "users_file" ? read.paths.user
                                                    : read.paths.allow;
    return Absolute(value) != Absolute(path);
}

// Gives nothing for a definition that is missing, unreadable, faulty or without any key.
// PlanDesign then cannot compare, plans the design command, and that command reports the trouble.
std::optional<ReadDefinition> CurrentDefinition(const ServerState& state) {
    if (!ExistsOrStaged(state.definition.text)) return std::nullopt;
    try {
        const ReadDefinition read = ReadServerDefinition(state.definition.text);
        if (read.problem || !read.anyKey) return std::nullopt;  // the design step tells
        return read;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::string> DataFilesDesignKeeps(const ServerState& state) {
    const auto read = CurrentDefinition(state);
    if (!read) return {};
    std::vector<std::string> kept;
    const auto keep = [&](const char* key, const std::string& path) {
        const Located* given = state.Setting(key);
        // A file is kept when the state gives no path for it, or the same path in another
        // spelling. With a different path given, the design step is meant to move to another file,
        // so it is not listed.
        if (!path.empty() && (!given || Absolute(given->text) == Absolute(path)) &&
            ExistsOrStaged(path))
            kept.push_back(path);
    };
    keep("users_file", read->paths.user);
    keep("allow_file", read->paths.allow);
    // A new root directory is the design's change to the virtual file system file.
    if (!state.Setting("root_directory")) keep("vfs_file", read->paths.vfs);
    return kept;
}

std::optional<PlannedCommand> PlanDesign(const ServerState& state) {
    const bool exists = ExistsOrStaged(state.definition.text);
    // An existing definition without settings in the state needs no design step, not even a
    // reading.
    if (exists && state.settings.empty()) return std::nullopt;
    // A definition that holds every setting given already is left as it is.
    if (const auto read = CurrentDefinition(state)) {
        // One differing setting is enough to plan the command, which then carries all the given
        // settings and not just that one.
        const bool differs = std::any_of(
            state.settings.begin(), state.settings.end(),
            [&](const auto& s) { return SettingDiffers(*s.first, s.second.text, *read, state); });
        if (!differs) return std::nullopt;
    }
    PlannedCommand step{state.definition.line, {"design"}, std::nullopt, {}};
    if (exists) {
        step.arguments.insert(step.arguments.end(), {"--from", state.definition.text});
    } else {
        step.arguments.insert(step.arguments.end(), {"--definition-file", state.definition.text});
        // A new server's root directory: the one given, else that of its "/" mount point.
        if (!state.Setting("root_directory")) {
            // The reader refuses a virtual path named twice, so at most one mount point matches
            // here. Without a match, the design command runs without the option.
            for (const StateMount& mount : state.mounts)
                if (mount.virtualPath.text == "/")
                    step.arguments.push_back(Option("--root-directory", mount.physical.text));
        }
    }
    for (const auto& [setting, value] : state.settings) {
        step.origins.push_back(
            {std::string(setting->option), std::string(setting->key), value.line});
        if (setting->kind == SettingKind::Switch) {
            // The off form is made by replacing the leading "--" with "--no-", so a switch's
            // option in the table must begin with two dashes.
            step.arguments.push_back(value.text == "true"
                                         ? std::string(setting->option)
                                         : "--no-" + std::string(setting->option.substr(2)));
        } else {
            step.arguments.push_back(Option(setting->option, value.text));
        }
    }
    return step;
}

// Call it after the design step is staged or written: a new server's definition does not exist
// before that, and this fails.
ServerFiles FilesOfDefinition(const ServerState& state) {
    if (!ExistsOrStaged(state.definition.text)) {
        Fail(state, state.definition.line,
             Fill(Utf8(CliTr::tr("%1 does not exist: give “settings” to design it")),
                  {state.definition.text}));
    }
    try {
        const ReadDefinition read = ReadServerDefinition(state.definition.text);
        // The order follows the members of ServerFiles: users, allow, vfs. All three are strings,
        // so a swap would still compile.
        return {read.paths.user, read.paths.allow, read.paths.vfs};
    } catch (const FileError& error) {
        throw CommandFailed(Utf8(FileErrorText(error)));
    }
}

std::vector<PlannedCommand> PlanData(const ServerState& state, const ServerFiles& files) {
    std::vector<PlannedCommand> plan;
    // The second test catches a state with "groups" but no "users", whose members were appended to
    // state.users. The first catches an empty list, which matters when it is exclusive.
    if (state.usersGiven || !state.users.empty()) {
        if (files.users.empty()) {
            Fail(state, 1,
                 Fill(Utf8(CliTr::tr("%1 names no users file")), {state.definition.text}));
        }
        // Users come first, so that a new user's "add" stands in the plan before an "allow add"
        // that names it.
        PlanUsers(state, files, plan);
        PlanAddresses(state, files, plan);
    }
    // Asks whether the key was given, not whether it has entries: an empty exclusive list deletes
    // every mount point.
    if (state.mountsGiven) {
        if (files.vfs.empty()) {
            Fail(state, 1,
                 Fill(Utf8(CliTr::tr("%1 names no virtual file system file")),
                      {state.definition.text}));
        }
        PlanMounts(state, files, plan);
    }
    return plan;
}

std::vector<std::string> FilesToLock(const ServerState& state) {
    std::vector<std::string> files = {state.definition.text,
                                      (state.folder / kStartupListFileName).string()};
    // Both the paths the state asks for and those the definition has now are listed, as a design
    // step may read the old file and write the new one.
    for (const char* key : {"users_file", "allow_file", "vfs_file"})
        if (const Located* path = state.Setting(key)) files.push_back(path->text);
    try {
        if (fs::exists(state.definition.text)) {
            const ReadDefinition read = ReadServerDefinition(state.definition.text);
            for (const std::string* path : {&read.paths.user, &read.paths.allow, &read.paths.vfs})
                if (!path->empty()) files.push_back(*path);
        }
    } catch (const FileError&) {
        // Reported by the design step, which reads it again.
    }
    // A path can be listed twice, for example when "users_file" repeats what the definition
    // already holds.
    return files;
}

}  // namespace ftpd::cli
