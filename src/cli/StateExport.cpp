/*
 * Writes an existing server out as a YAML state: its definition, users and mount points.
 * RunExportState reads the definition and opens the top-level mapping; Settings, Users and Mounts
 * then each add one key to it through the same emitter. Settings works from the definition already
 * read, while Users and Mounts read their data files through LinesOf. The text is printed only
 * after all of this has succeeded, so a command that fails on the way prints no partial state.
 */
#include "cli/StateExport.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <unordered_map>

#include "cli/Catalogue.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/ServerState.h"
#include "cli/UserSession.h"
#include "formats/DefinitionReader.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineListReader.h"
#include "formats/MountLine.h"
#include "formats/StartupList.h"
#include "formats/UserRecord.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace {

namespace fs = std::filesystem;

// The text is a view into the holder string given to LinesOf, which must stay alive and unchanged
// as long as the line is used.
struct Line {
    std::string_view text;
    int number = 0;
};

// The non-empty lines of a data file; none for a missing one or an empty path.
std::vector<Line> LinesOf(const std::string& file, std::string& holder) {
    std::vector<Line> lines;
    if (file.empty()) return lines;
    try {
        holder = ReadWholeFile(file).value_or(std::string());
    } catch (const FileError& error) {
        throw CommandFailed(Utf8(FileErrorText(error)));
    }
    CutRawLines(holder, [&](const FileLine& line) {
        if (line.text.empty()) return;
        // Checked line by line so that the message can name the line. One bad line stops the whole
        // export.
        if (!IsUtf8(line.text)) {
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1:%2: the line is not UTF-8 text, which "
                                                    "a state file cannot hold")),
                                     {file, std::to_string(line.number)}));
        }
        lines.push_back({line.text, static_cast<int>(line.number)});
    });
    return lines;
}

// A path inside the folder is written relative to it, so that the state may be moved
// with a copy of the folder.
std::string Relative(const std::string& path, const fs::path& folder) {
    // Works on the names alone and follows no symbolic links; the folder must already be absolute
    // and normal. With folder /srv/ftp, /srv/ftp/data/../users becomes users, while
    // /srv/other/users would be ../other/users and so stays absolute.
    const fs::path absolute = fs::absolute(path).lexically_normal();
    const fs::path relative = absolute.lexically_relative(folder);
    // The whole first component is compared, so a file named ..data inside the folder still counts
    // as inside.
    if (relative.empty() || *relative.begin() == "..") return absolute.string();
    return relative.string();
}

void Settings(YAML::Emitter& out, const ReadDefinition& read, const fs::path& folder, bool listed) {
    const ServerDefinition& d = read.definition;
    // The definition keeps switches as integers; as a bool they are written true or false, and 2
    // is true like 1.
    const auto flag = [](int on) { return on != 0; };
    out << YAML::Key << "settings" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "server_name" << YAML::Value << d.serverName;
    out << YAML::Key << "listen_port" << YAML::Value << d.listenPort;
    if (!d.serverIp.empty()) out << YAML::Key << "server_ip" << YAML::Value << d.serverIp;
    out << YAML::Key << "auto_choose_ip" << YAML::Value << flag(d.autoChooseIp);
    out << YAML::Key << "allow_anonymous" << YAML::Value << flag(d.allowAnonymous);
    out << YAML::Key << "use_anonymous_max" << YAML::Value << flag(d.useAnonymousMax);
    out << YAML::Key << "anonymous_max" << YAML::Value << d.anonymousMax;
    out << YAML::Key << "use_user_max" << YAML::Value << flag(d.useUserMax);
    out << YAML::Key << "user_max" << YAML::Value << d.userMax;
    out << YAML::Key << "use_max_users_per_ip" << YAML::Value << flag(d.useMaxUsersPerIp);
    out << YAML::Key << "max_users_per_ip" << YAML::Value << d.maxUsersPerIp;
    // The mode is an index here: 2 gives after-login, and a value outside 0 to 2 is written as
    // none instead of reading past the array.
    static const char* const modes[] = {"none", "before-login", "after-login"};
    out << YAML::Key << "ip_check_mode" << YAML::Value
        << modes[d.ipCheckMode >= 0 && d.ipCheckMode <= 2 ? d.ipCheckMode : 0];
    out << YAML::Key << "check_data_connection_ip" << YAML::Value << flag(d.checkDataConnectionIp);
    out << YAML::Key << "pasv_ip_rolling" << YAML::Value << flag(d.pasvIpRolling);
    out << YAML::Key << "use_data_port_range" << YAML::Value << flag(d.useDataPortRange);
    out << YAML::Key << "port_from" << YAML::Value << d.portFrom;
    out << YAML::Key << "port_to" << YAML::Value << d.portTo;
    out << YAML::Key << "timeout" << YAML::Value << flag(d.timeoutEnabled);
    out << YAML::Key << "timeout_seconds" << YAML::Value << d.timeoutSeconds;
    // Comes from the folder's start-up list, not from the definition.
    out << YAML::Key << "startup" << YAML::Value << listed;
    for (const auto& [key, path] :
         {std::pair{"vfs_file", &read.paths.vfs}, std::pair{"users_file", &read.paths.user},
          std::pair{"allow_file", &read.paths.allow}}) {
        if (!path->empty()) out << YAML::Key << key << YAML::Value << Relative(*path, folder);
    }
    out << YAML::EndMap;
}

void Users(YAML::Emitter& out, const ReadDefinition& read, bool withPasswords) {
    std::string usersBytes;
    std::string allowBytes;
    // The addresses are views into allowBytes, which therefore lives to the end of the function.
    std::unordered_map<std::string, std::vector<std::string_view>> addresses;
    for (const Line& line : LinesOf(read.paths.allow, allowBytes)) {
        const std::size_t at = line.text.find('@');
        if (at != std::string_view::npos)
            addresses[std::string(line.text.substr(0, at))].push_back(line.text.substr(at + 1));
    }
    const std::vector<Line> records = LinesOf(read.paths.user, usersBytes);
    out << YAML::Key << "users" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "exclusive" << YAML::Value << true;
    out << YAML::Key << "entries" << YAML::Value << YAML::BeginSeq;
    std::unordered_map<std::string, bool> done;
    for (const Line& line : records) {
        const UserRecord r = ParseUserRecord(line.text);
        // Tested before the entry's mapping is opened, so a repeated name leaves nothing behind in
        // the output. Names are compared exactly, case included.
        if (!done.emplace(r.name, true).second) continue;  // the server reads the first
        out << YAML::BeginMap << YAML::Key << "name" << YAML::Value << r.name;
        if (withPasswords)
            out << YAML::Key << "password" << YAML::Value << r.password;
        else
            out << YAML::Key << "password_unchanged" << YAML::Value << true;
        // A level from kNoLevel up, or one without a name, is written as none.
        const std::string level = r.level < kNoLevel ? LevelName(r.level) : "";
        out << YAML::Key << "level" << YAML::Value << (level.empty() ? "none" : level);
        out << YAML::Key << "group" << YAML::Value << r.group;
        out << YAML::Key << "account_allowed" << YAML::Value << r.accountAllowed;
        out << YAML::Key << "download_limit" << YAML::Value << r.downloadLimit;
        out << YAML::Key << "upload_limit" << YAML::Value << r.uploadLimit;
        out << YAML::Key << "ratio" << YAML::Value << r.ratio;
        out << YAML::Key << "max_logins" << YAML::Value << r.maxLogins;
        out << YAML::Key << "ip_checking_disabled" << YAML::Value << r.ipCheckingDisabled;
        out << YAML::Key << "downloaded" << YAML::Value << r.downloaded;
        out << YAML::Key << "uploaded" << YAML::Value << r.uploaded;
        // Quoted, so that a note such as 21 or null is read back as text; ParseYaml takes only
        // unquoted scalars as plain.
        out << YAML::Key << "note" << YAML::Value << YAML::DoubleQuoted << r.note;
        out << YAML::Key << "language" << YAML::Value
            << (r.language.empty() ? std::string("none") : r.language);
        // Without an allow file the key is left out. With one, a user who has no line in it gets
        // an empty list, since the lookup creates an empty entry.
        if (!read.paths.allow.empty()) {
            out << YAML::Key << "addresses" << YAML::Value << YAML::BeginMap;
            out << YAML::Key << "exclusive" << YAML::Value << true;
            out << YAML::Key << "entries" << YAML::Value << YAML::Flow << YAML::BeginSeq;
            for (const std::string_view address : addresses[r.name]) out << std::string(address);
            out << YAML::EndSeq << YAML::EndMap;
        }
        out << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap;
}

void Mounts(YAML::Emitter& out, const ReadDefinition& read) {
    std::string bytes;
    const std::vector<Line> lines = LinesOf(read.paths.vfs, bytes);
    out << YAML::Key << "mounts" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "exclusive" << YAML::Value << true;
    out << YAML::Key << "entries" << YAML::Value << YAML::BeginSeq;
    std::unordered_map<std::string, bool> done;
    for (const Line& line : lines) {
        const MountLine m = ParseMountLine(line.text);
        // The first line for a virtual path is exported and later ones are skipped: of two lines
        // for /pub, only the upper appears.
        if (!done.emplace(m.virtualPath, true).second) continue;
        out << YAML::BeginMap;
        // Written as the mount line has it, not passed through Relative as the settings' paths
        // are.
        out << YAML::Key << "physical" << YAML::Value << m.physicalPath;
        out << YAML::Key << "virtual" << YAML::Value << m.virtualPath;
        out << YAML::Key << "owner" << YAML::Value << m.ownerUser;
        out << YAML::Key << "group" << YAML::Value << m.ownerGroup;
        // Quoted so that digits such as 755 stay text and are not taken for a number.
        out << YAML::Key << "permissions" << YAML::Value << YAML::DoubleQuoted
            << m.permissionDigits;
        out << YAML::Key << "inherit" << YAML::Value << m.inherit;
        out << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap;
}

}  // namespace

void RunExportState(const ExportStateOptions& options) {
    ReadDefinition read;
    try {
        read = ReadServerDefinition(options.definition);
    } catch (const FileError& error) {
        throw CommandFailed(Utf8(FileErrorText(error)));
    }
    // A file can be readable and still hold no FTPD key; exporting it would describe a server the
    // file never defined.
    if (!read.anyKey) {
        throw CommandFailed(Fill(Utf8(CliTr::tr("%1 holds no key of section FTPD: it is not a "
                                                "server definition")),
                                 {options.definition}));
    }
    // Made absolute before the parent is taken: a bare site.ftpd has an empty parent path.
    // Normalising here also gives Relative the folder in the form it needs.
    const fs::path definition = fs::absolute(options.definition).lexically_normal();
    const fs::path folder = definition.parent_path();
    YAML::Emitter out;
    out.SetBoolFormat(YAML::TrueFalseBool);
    out << YAML::Comment(Fill("ftpdconf export-state %1", {definition.string()}));
    out << YAML::BeginMap;
    // The folder is absolute, while the definition and the data files inside it are named relative
    // to it.
    out << YAML::Key << "folder" << YAML::Value << folder.string();
    out << YAML::Key << "definition" << YAML::Value << definition.filename().string();
    // Whether the start-up list of the folder names the definition.
    std::string startup;
    bool listed = false;
    // The entry must equal the whole line. A missing list gives no lines, so listed stays false.
    for (const Line& line : LinesOf((folder / kStartupListFileName).string(), startup))
        listed = listed || line.text == StartupEntryFor(definition.string());
    Settings(out, read, folder, listed);
    Users(out, read, options.withPasswords);
    Mounts(out, read);
    out << YAML::EndMap;
    // The emitter records an error instead of throwing, so it has to be asked before anything is
    // printed.
    if (!out.good()) throw CommandFailed(out.GetLastError());
    PrintOut(std::string(out.c_str()) + "\n");
}

}  // namespace ftpd::cli
