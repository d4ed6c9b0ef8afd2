/*
 * Builds the `user` branch of the command line and carries out its subcommands on a users and
 * groups file. AddUserCommand binds the options of a subcommand to a struct held by a shared
 * pointer, and the command's callback passes that struct to the matching Run function once the
 * arguments are parsed. A Run function first settles which files are meant, through FileOptions or
 * TraceOptions, then works through an edit session, a read session, a search for traces or a
 * streamed listing. The editing functions print their closing line after the edit has returned, so
 * an exception on the way leaves no claim of success. Import and export are registered by
 * AddUserCsvCommands.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DataFileChoice.h"
#include "cli/Errors.h"
#include "cli/Json.h"
#include "cli/Reports.h"
#include "cli/UserCsv.h"
#include "cli/UserRecordOptions.h"
#include "cli/UserSession.h"
#include "cli/UserTraces.h"
#include "formats/DefinitionReader.h"
#include "formats/FileError.h"
#include "formats/FileLockSet.h"
#include "formats/UserRecord.h"
#include "models/ListedUsers.h"
#include "models/ModelNotice.h"
#include "models/UserManagerFiles.h"

namespace ftpd::cli {
namespace {

// An empty optional means the option was not typed; RequiredDataFile and OptionalDataFile need
// that difference to know when to look in the current folder.
struct FileOptions {
    std::optional<std::string> usersFile;
    std::optional<std::string> allowFile;

    // CLI11 keeps references to these members and fills them while parsing, so the object must
    // stay at its address until the command has run. Without `withAllow` the command has no
    // --allow-file at all; here `show` alone asks for it.
    void AddTo(CLI::App& command, bool withAllow) {
        command
            .add_option("--users-file", usersFile,
                        Utf8(CliTr::tr("The users and groups file (*.user); by default the one "
                                       "*.user file of the current folder")))
            ->type_name("FILE");
        if (withAllow) {
            command
                .add_option(
                    "--allow-file", allowFile,
                    Utf8(CliTr::tr("The IP allowing file (*.allow); by default the one *.allow "
                                   "file of the current folder")))
                ->type_name("FILE");
        }
    }
    // Resolved at the call, not while parsing, so a command that is not run never fails over a
    // users file it would not need.
    std::string users() const { return RequiredDataFile(usersFile, "*.user", "--users-file"); }
    std::optional<std::string> Allow() const { return OptionalDataFile(allowFile, "*.allow"); }
};

// The files that may name a user: the users file, and the allow and virtual file system
// files named by a definition, by option, or found alone in the current folder.
struct TraceOptions {
    std::optional<std::string> usersFile;
    std::optional<std::string> allowFile;
    std::optional<std::string> vfsFile;
    std::optional<std::string> definitionFile;

    void AddTo(CLI::App& command) {
        command
            .add_option(
                "--definition-file", definitionFile,
                Utf8(CliTr::tr("The server definition (*.ftpd) whose users, allow and virtual "
                               "file system files are meant")))
            ->type_name("FILE");
        command
            .add_option(
                "--users-file", usersFile,
                Utf8(CliTr::tr("The users and groups file (*.user); by default the definition's, "
                               "else the one *.user file of the current folder")))
            ->type_name("FILE");
        command
            .add_option(
                "--allow-file", allowFile,
                Utf8(CliTr::tr("The IP allowing file (*.allow); by default the definition's, "
                               "else the one *.allow file of the current folder")))
            ->type_name("FILE");
        command
            .add_option(
                "--vfs-file", vfsFile,
                Utf8(CliTr::tr("The virtual file system file (*.vfs); by default the "
                               "definition's, else the one *.vfs file of the current folder")))
            ->type_name("FILE");
    }

    // Settles the three paths independently: the option wins, then the definition's path, then the
    // file found alone in the folder. If the definition names a.user and b.allow and the command
    // line adds --users-file c.user, the result holds c.user and b.allow.
    TraceFiles Files() const {
        DataFilePaths named;
        if (definitionFile) {
            try {
                const ReadDefinition read = ReadServerDefinition(*definitionFile);
                // When `anyKey` is false the paths stay empty, and the choice goes on as if no
                // definition had been named.
                if (read.anyKey) named = read.paths;
            } catch (const FileError& error) {
                // An unreadable definition ends the command. Falling back to the folder's files
                // could act on those of another server.
                throw CommandFailed(Utf8(FileErrorText(error)));
            }
        }
        // An empty path in the definition counts as absent and becomes nullopt, which opens the
        // way to the folder default. A given option wins by being present, whatever its text.
        const auto pick = [](const std::optional<std::string>& given,
                             const std::string& fromDefinition) -> std::optional<std::string> {
            return given                    ? given
                   : fromDefinition.empty() ? std::nullopt
                                            : std::optional(fromDefinition);
        };
        TraceFiles files;
        const auto users = pick(usersFile, named.user);
        // The users file is required, while `allow` and `vfs` may come back as nullopt; callers
        // must test them before dereferencing.
        files.users = RequiredDataFile(users, "*.user", "--users-file");
        files.allow = OptionalDataFile(pick(allowFile, named.allow), "*.allow");
        files.vfs = OptionalDataFile(pick(vfsFile, named.vfs), "*.vfs");
        return files;
    }
};

// Empty when both optional files were found, which callers take as nothing to tell. With both
// absent the two sentences are joined by "; " into one notice.
std::string NotLookedAt(const TraceFiles& files) {
    std::string text;
    if (!files.allow)
        text += Utf8(
            CliTr::tr("no IP allowing file was named or found alone here: its entries were not "
                      "looked at"));
    if (!files.vfs) {
        if (!text.empty()) text += "; ";
        text += Utf8(
            CliTr::tr("no virtual file system file was named or found alone here: its mount points "
                      "were not looked at"));
    }
    return text;
}

// `group` changes what `name` means: a user when false, a group when true.
struct WhereOptions {
    TraceOptions files;
    std::string name;
    bool group = false;
};

void RunWhere(const WhereOptions& options) {
    const TraceFiles files = options.files.Files();
    const Traces traces = FindTraces(files, options.name, options.group);
    // A user without a record is an error even if allow entries or mount points still name it, and
    // those are then not printed. A group without members is no error: its summary line reports 0
    // members.
    if (!options.group && traces.records.empty())
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("%1 has no user %2")), {files.users, options.name}));
    std::string text;
    // The three lists are printed in this fixed order, one trace a line as file:line: text, for
    // example "a.user:12: " followed by the line found.
    for (const auto* list : {&traces.records, &traces.allowEntries, &traces.mountPoints}) {
        for (const Trace& trace : *list)
            text += trace.file + ":" + std::to_string(trace.lineNumber) + ": " + trace.line + "\n";
    }
    // The second number depends on the kind of name: member records for a group, allow entries for
    // a user. A user with one record, two allow entries and no mount point gets three trace lines,
    // then a summary with 2 and 0; the record itself is not counted there.
    text +=
        Fill(options.group ? Utf8(CliTr::tr("group %1: %2 members, %3 mount points\n"))
                           : Utf8(CliTr::tr("user %1: %2 allow entries, %3 mount points\n")),
             {options.name,
              std::to_string(options.group ? traces.records.size() : traces.allowEntries.size()),
              std::to_string(traces.mountPoints.size())});
    PrintOut(text);
    // Without this notice, a count of 0 for a file that was not found would read as if the file
    // had been searched.
    if (const std::string missing = NotLookedAt(files); !missing.empty()) PrintNotice(missing);
}

struct RenameOptions {
    TraceOptions files;
    std::string from;
    std::string to;
};

// RenameUser does the whole edit and returns the text to print, so a rename that throws prints no
// summary. The closing notice matters here because a file that was not found may still carry the
// old name.
void RunRename(const RenameOptions& options) {
    const TraceFiles files = options.files.Files();
    const std::string summary = RenameUser(files, options.from, options.to);
    PrintDone(summary);
    if (const std::string missing = NotLookedAt(files); !missing.empty()) PrintNotice(missing);
}

// Shared by add and update. Update registers no --replace, so `replace` stays false there and is
// not read.
struct ChangeOptions {
    FileOptions files;
    std::string name;
    UserRecordOptions record;
    bool replace = false;  // add: replace a user of that name
};

// Starts from the defaults of NewUserForm and lays the given options over them. With --replace the
// old record is therefore not merged in: a field not given on the command line returns to its
// default.
void RunAdd(const ChangeOptions& options) {
    UserEditSession session(options.files.users(), options.name);
    // Taken before the edit, because afterwards the user exists in either case and the closing
    // message could not tell "replaced" from "added".
    const bool existed = session.HasUser();
    // Run twice, a script must not reset a user's other fields without saying so.
    if (existed && !options.replace) {
        // A type of its own rather than CommandFailed keeps this case distinct for scripts; the
        // help of --replace promises exit status 3 for it.
        throw AlreadyExists(Fill(
            Utf8(CliTr::tr("user %1 exists already in %2: “ftpdconf user update %1” changes "
                           "its fields, --replace replaces the whole record")),
            {options.name, session.usersFile()}));
    }
    UserManagerForm form = NewUserForm();
    form.userName = options.name;
    options.record.ApplyTo(form);
    // Comes after the refusal above, so a name already taken ends the command before any password
    // is read. An empty optional leaves the form's password as it is.
    if (auto password = options.record.Password(options.name, true)) form.password = *password;
    ReportNotices(session.edit().AddUser(form).notices);
    session.WriteChanges();
    PrintDone(Fill(existed ? Utf8(CliTr::tr("user %1 replaced in %2\n"))
                          : Utf8(CliTr::tr("user %1 added to %2\n")),
                  {options.name, session.usersFile()}));
}

// Starts from the stored record, unlike RunAdd, so fields not given keep their values. The user
// must exist: RequireUser comes before CurrentForm is read.
void RunUpdate(const ChangeOptions& options) {
    UserEditSession session(options.files.users(), options.name);
    session.RequireUser(options.name);
    UserManagerForm form = session.CurrentForm();
    // An untouched copy to compare with once the options and the password have been applied.
    const UserManagerForm current = form;
    options.record.ApplyTo(form);
    // With no new password the stored one stays in the form, and so does not count as a change.
    if (auto password = options.record.Password(options.name, false)) form.password = *password;
    // Update stores a record afresh after the first line; one that gains no new value keeps
    // its place, so that a state already reached is no change.
    if (form == current) {
        // Setting the note "x" on a user whose note is already "x" ends here: the file is not
        // written and the command still succeeds.
        PrintDone(Fill(Utf8(CliTr::tr("nothing to change in %1\n")), {session.usersFile()}));
        return;
    }
    ReportNotices(session.edit().UpdateUser(form).notices);
    session.WriteChanges();
    PrintDone(Fill(Utf8(CliTr::tr("user %1 updated in %2\n")), {options.name, session.usersFile()}));
}

// Shared by show and list. List registers neither a name nor --with-password nor --allow-file, so
// those fields keep their defaults there.
struct NameOptions {
    FileOptions files;
    std::string name;
    bool json = false;
    bool withPassword = false;
};

struct DeleteOptions {
    TraceOptions files;
    std::string name;
    bool withAddresses = false;
};

// The order is locks, session, search for traces, allow entries, users file, report. The locks are
// taken before the session reads the users file, so what is read is still what gets changed. Where
// the allow file is not to be touched, an empty path is passed to LockFiles in its place.
void RunDelete(const DeleteOptions& options) {
    const TraceFiles files = options.files.Files();
    // The allow file changes too with --with-addresses: both held until the end.
    const std::vector<FileLock> locks = LockFiles(
        {files.users, options.withAddresses ? files.allow.value_or(std::string()) : std::string()});
    UserEditSession session(files.users, options.name);
    // Deleting a user that is gone is a state already reached: a script may run it twice.
    if (!session.HasUser()) {
        // Returns before the allow file is touched and without an error.
        PrintDone(Fill(Utf8(CliTr::tr("there is no user %1 in %2; nothing to change\n")),
                       {options.name, session.usersFile()}));
        return;
    }
    // The session has read the users file, and removing the entries reads the allow file:
    // the traces look only at what is left, so that no file is read twice.
    TraceFiles others = files;
    // Only the copy is emptied; `files` keeps the real paths for the removal and for the messages
    // below.
    others.users.clear();
    if (options.withAddresses) others.allow.reset();
    // Must run before the deletion is reported, as its counts go into the closing text. With
    // --with-addresses it holds no allow entries, and the number removed comes from `removed`
    // instead.
    const Traces traces = FindTraces(others, options.name, false);
    UserManagerForm form = session.CurrentForm();
    form.userName = options.name;

    // The allow file first: should the users file then fail, its entries are put back.
    std::optional<RemovedEntries> removed;
    // `removed` stays empty without the flag or without an allow file. That one state later
    // decides both whether there is something to put back and which message is printed.
    if (options.withAddresses && files.allow)
        removed = RemoveAllowEntries(*files.allow, options.name);
    try {
        ReportNotices(session.edit().DeleteUser(form).notices);
        session.WriteChanges();
    } catch (CommandError& failed) {
        // Caught by reference, so that the lines added by Tell stay on the exception that the bare
        // `throw` passes on with its own type.
        if (removed) {
            try {
                PutBack(*removed);
                failed.Tell({CommandError::Line::Notice,
                             Fill(Utf8(CliTr::tr("the allow entries of %1 were put back into %2")),
                                  {options.name, *files.allow})});
            } catch (const FileError& error) {
                // A failure to put the entries back is added as a further error line. It must not
                // replace the first failure, which is the reason the command ended.
                failed.Tell({CommandError::Line::Error, Utf8(FileErrorText(error))});
            }
        }
        throw;
    }
    std::string text =
        Fill(Utf8(CliTr::tr("user %1 deleted from %2\n")), {options.name, session.usersFile()});
    // The branches exclude each other: either entries were removed and are counted, or those found
    // are reported as left, with a hint at the flag. Finding none prints nothing.
    if (removed) {
        text += Fill(Utf8(CliTr::tr("%1 allow entries removed from %2\n")),
                     {std::to_string(removed->count), *files.allow});
    } else if (!traces.allowEntries.empty()) {
        text += Fill(Utf8(CliTr::tr(
                         "%1 allow entries in %2 still name %3; --with-addresses removes them\n")),
                     {std::to_string(traces.allowEntries.size()), *files.allow, options.name});
    }
    // Mount points are reported but not changed by a delete. Dereferencing `files.vfs` relies on a
    // mount point being found only when that file is set.
    if (!traces.mountPoints.empty()) {
        text += Fill(Utf8(CliTr::tr("%1 mount points in %2 are still owned by %3\n")),
                     {std::to_string(traces.mountPoints.size()), *files.vfs, options.name});
    }
    PrintDone(text);
    if (const std::string missing = NotLookedAt(files); !missing.empty()) PrintNotice(missing);
}

// The switch decides, not the number: (true, 50, " kb/s") gives "50 kb/s", (true, 0, " kb/s")
// gives "0 kb/s", and with `on` false the result is "none" whatever value is stored.
std::string Limit(bool on, std::uint32_t value, const char* unit) {
    if (!on) return Utf8(CliTr::tr("none"));
    return std::to_string(value) + unit;
}

// Reads the user once and prints it either as JSON or as labelled text. A field added to one form
// has to be added to the other by hand.
void RunShow(const NameOptions& options) {
    UserSession session(options.files.users(), options.files.Allow(), options.name);
    session.RequireUser(options.name);
    const UserManagerValues& v = session.model().values();
    // An empty level or language means there is no name to show: null in JSON, "none" in the text.
    const std::string level = LevelName(session.model().level());
    const std::string language = LanguageCode(session.model().language());
    const auto& addresses = session.model().addresses().entries();
    if (options.json) {
        Json out = Json::MakeObject();
        out.Set("name", v.userName);
        out.Set("level", level.empty() ? Json() : Json(level));
        if (options.withPassword) out.Set("password", v.password);
        // Given with or without --with-password, so a script can tell an empty password from a set
        // one without seeing it.
        out.Set("passwordSet", !v.password.empty());
        out.Set("group", v.group);
        out.Set("accountAllowed", v.accountAllowed);
        // A limit that is off becomes null, which keeps it apart from a limit that is on with the
        // value 0.
        const auto limit = [](bool on, std::uint32_t value) { return on ? Json(value) : Json(); };
        out.Set("downloadLimit", limit(v.downloadLimitOn, v.downloadLimit));
        out.Set("uploadLimit", limit(v.uploadLimitOn, v.uploadLimit));
        // JSON carries the bare number where the text below writes a proportion: a ratio of 3 is 3
        // here and "1:3" there.
        out.Set("ratio", limit(v.ratioOn, v.ratio));
        out.Set("maxLogins", limit(v.maxLoginsOn, v.maxLogins));
        out.Set("ipCheckingDisabled", v.ipCheckingDisabled);
        out.Set("downloaded", v.downloaded);
        out.Set("uploaded", v.uploaded);
        out.Set("note", v.note);
        out.Set("language", language.empty() ? Json() : Json(language));
        // Set returns a reference to the value stored in `out`, so the addresses pushed next land
        // in the printed object.
        Json& list = out.Set("addresses", Json::MakeArray());
        for (const auto address : addresses) list.Push(std::string(address));
        PrintOut(out.Dump());
        return;
    }
    std::string text;
    const auto line = [&text](const std::string& label, const std::string& value) {
        text += std::string(label) + " " + value + "\n";
    };
    line(Utf8(CliTr::tr("name:")), v.userName);
    line(Utf8(CliTr::tr("level:")), level.empty() ? Utf8(CliTr::tr("none")) : level);
    if (options.withPassword)
        line(Utf8(CliTr::tr("password:")), v.password);
    else
        line(Utf8(CliTr::tr("password:")),
             v.password.empty() ? Utf8(CliTr::tr("(empty)")) : Utf8(CliTr::tr("(set)")));
    line(Utf8(CliTr::tr("group:")), v.group);
    line(Utf8(CliTr::tr("account allowed:")), Utf8(YesNoText(v.accountAllowed)));
    line(Utf8(CliTr::tr("download limit:")), Limit(v.downloadLimitOn, v.downloadLimit, " kb/s"));
    line(Utf8(CliTr::tr("upload limit:")), Limit(v.uploadLimitOn, v.uploadLimit, " kb/s"));
    line(Utf8(CliTr::tr("ratio:")),
         v.ratioOn ? "1:" + std::to_string(v.ratio) : Utf8(CliTr::tr("none")));
    line(Utf8(CliTr::tr("maximum logins:")), Limit(v.maxLoginsOn, v.maxLogins, ""));
    line(Utf8(CliTr::tr("IP checking:")),
         v.ipCheckingDisabled ? Utf8(CliTr::tr("disabled")) : Utf8(CliTr::tr("on")));
    line(Utf8(CliTr::tr("downloaded:")), std::to_string(v.downloaded) + " kb");
    line(Utf8(CliTr::tr("uploaded:")), std::to_string(v.uploaded) + " kb");
    line(Utf8(CliTr::tr("note:")), v.note);
    line(Utf8(CliTr::tr("language:")), language.empty() ? Utf8(CliTr::tr("none")) : language);
    std::string joined;
    // The separator is empty before the first address and a space before the others, so two
    // addresses give "a b" with no space at either end.
    for (const auto address : addresses) joined.append(joined.empty() ? "" : " ").append(address);
    line(Utf8(CliTr::tr("allowed addresses:")), joined);
    PrintOut(text);
}

// Writes the listing a piece at a time, so that a million users never wait in memory
// as one text.
class PieceWriter {
public:
    // The reference stays valid across flushes, because Flush clears this same string and does not
    // replace it. RunList takes it once and appends to it throughout.
    std::string& text() { return text_; }
    // Below the threshold the call does nothing unless `last` is set. With 65,000 bytes waiting, a
    // row of 600 brings the text to 65,600, past 65,536, and it is printed whole. The final call
    // must pass true, or the remainder would be lost.
    void Flush(bool last) {
        if (!last && text_.size() < kPiece) return;
        PrintOut(text_);
        text_.clear();
    }

private:
    // 1 << 16 is 65,536 bytes. It is a threshold and not a cap: a piece may exceed it by the part
    // of a row that crosses it.
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string text_;
};

// Goes through ListedUsers instead of a session and formats one row at a time into a PieceWriter.
// JSON is written by hand for the same reason: a Json array would hold the whole listing before
// anything is printed.
void RunList(const NameOptions& options) {
    const std::string usersFile = options.files.users();
    RequireExistingFile(usersFile);
    std::optional<ListedUsers> users;
    try {
        users.emplace(usersFile);
    } catch (const FileError& error) {
        // `users` is still empty here and is dereferenced right below, so this path relies on
        // ReportNotices throwing for a file error.
        ReportNotices({ModelNotice::Of(error)}, Utf8(CliTr::tr("the users file cannot be used")));
    }
    if (users->longLine()) ReportNotices({ModelNotice::LongLineKept(*users->longLine())});
    // Translated once, outside the loop, as the text is the same for each refused account. The
    // leading tab makes it a fourth column.
    const std::string refused = "\t" + Utf8(CliTr::tr("(account refused)"));
    PieceWriter out;
    std::string& text = out.text();
    // The empty listing is opened and closed at once, and the end adds just a newline: "[]\n".
    // Otherwise "[" is closed after the loop by "\n]\n".
    if (options.json) text += users->size() == 0 ? "[]" : "[";
    for (std::size_t row = 0; row < users->size(); ++row) {
        const UserRecordSummary user = (*users)[row];
        // A level of kNoLevel or above is not passed to LevelName. The empty text then becomes
        // null in JSON and "-" in the table, which keeps the column filled.
        const std::string level = user.level < kNoLevel ? LevelName(user.level) : "";
        if (options.json) {
            // As Json::Dump writes an array of objects.
            text += row == 0 ? "\n  {\n    \"name\": " : ",\n  {\n    \"name\": ";
            // AppendJsonString supplies the quotes, which is why the literals around the values
            // have none.
            AppendJsonString(text, user.name);
            text += ",\n    \"group\": ";
            AppendJsonString(text, user.group);
            text += ",\n    \"level\": ";
            if (level.empty())
                text += "null";
            else
                AppendJsonString(text, level);
            text += user.accountAllowed ? ",\n    \"accountAllowed\": true\n  }"
                                        : ",\n    \"accountAllowed\": false\n  }";
        } else {
            text.append(user.name).append("\t").append(user.group).append("\t");
            text.append(level.empty() ? "-" : level);
            if (!user.accountAllowed) text += refused;
            text += '\n';
        }
        // Called after a complete row, so a piece does not break off inside one.
        out.Flush(false);
    }
    if (options.json) text += users->size() == 0 ? "\n" : "\n]\n";
    out.Flush(true);
}

}  // namespace

// An empty `only` builds the whole branch; "add" builds `user` with that one subcommand. The
// option structs are shared pointers captured by value in the callbacks, since CLI11 keeps
// references into them after this function has returned. Capturing by reference would leave both
// dangling.
void AddUserCommand(CLI::App& app, std::string_view only) {
    // A step of `apply` builds only the command it runs: the whole tree, every help text
    // translated, was a quarter of the time of an apply of many users.
    const auto wanted = [only](std::string_view name) { return only.empty() || only == name; };
    CLI::App* user =
        AddSubcommand(app, "user",
                      Utf8(CliTr::tr("Add, change, delete, show, list, import and export the "
                                     "users of a users and groups file")));
    // Exactly one subcommand must follow, so `user` alone is a parse error.
    user->require_subcommand(1);

    if (wanted("add")) {
        auto add = std::make_shared<ChangeOptions>();
        CLI::App* addCommand = AddSubcommand(
            *user, "add",
            Utf8(CliTr::tr(
                "Add a user; a user of that name is refused unless --replace is given. The "
                "password "
                "comes from standard input or is asked for, never from the command line")));
        addCommand->add_option("NAME", add->name, Utf8(CliTr::tr("The user name")))->required();
        add->files.AddTo(*addCommand, false);
        add->record.AddTo(*addCommand);
        addCommand->add_flag("--replace", add->replace,
                             Utf8(CliTr::tr("Replace a user of that name, every field as given or "
                                            "as Add user sets it (without it, an existing user is "
                                            "refused with exit status 3)")));
        addCommand->callback([add] { RunAdd(*add); });
    }

    if (wanted("update")) {
        auto update = std::make_shared<ChangeOptions>();
        CLI::App* updateCommand = AddSubcommand(
            *user, "update",
            Utf8(CliTr::tr("Change the given fields of an existing user; the others stay")));
        updateCommand->add_option("NAME", update->name, Utf8(CliTr::tr("The user name")))
            ->required();
        // No --allow-file here, because an update does not touch the addresses.
        update->files.AddTo(*updateCommand, false);
        update->record.AddTo(*updateCommand);
        updateCommand->callback([update] { RunUpdate(*update); });
    }

    if (wanted("delete")) {
        auto remove = std::make_shared<DeleteOptions>();
        CLI::App* deleteCommand = AddSubcommand(
            *user, "delete",
            Utf8(CliTr::tr(
                "Delete a user, and say how many allow entries and mount points still name it")));
        deleteCommand->add_option("NAME", remove->name, Utf8(CliTr::tr("The user name")))
            ->required();
        remove->files.AddTo(*deleteCommand);
        deleteCommand->add_flag(
            "--with-addresses", remove->withAddresses,
            Utf8(CliTr::tr("Remove the user's entries from the IP allowing file too")));
        deleteCommand->callback([remove] { RunDelete(*remove); });
    }

    if (wanted("rename")) {
        auto rename = std::make_shared<RenameOptions>();
        CLI::App* renameCommand = AddSubcommand(
            *user, "rename",
            Utf8(CliTr::tr(
                "Rename a user, carrying its allow entries and the mount points it owns along")));
        renameCommand->add_option("OLD", rename->from, Utf8(CliTr::tr("The user's name now")))
            ->required();
        renameCommand->add_option("NEW", rename->to, Utf8(CliTr::tr("The new name")))->required();
        rename->files.AddTo(*renameCommand);
        renameCommand->footer(Utf8(CliTr::tr(
            "Every file is prepared before any is written; the virtual file system file is "
            "written first, the IP allowing file next, the users file last. When a write "
            "fails, the files already written are put back.")));
        renameCommand->callback([rename] { RunRename(*rename); });
    }

    if (wanted("where")) {
        auto where = std::make_shared<WhereOptions>();
        CLI::App* whereCommand = AddSubcommand(
            *user, "where",
            Utf8(CliTr::tr(
                "List every record, allow entry and mount point that names a user (or, with "
                "--group, a group)")));
        whereCommand
            ->add_option("NAME", where->name, Utf8(CliTr::tr("The user name, or the group name")))
            ->required();
        whereCommand->add_flag(
            "--group", where->group,
            Utf8(CliTr::tr("NAME is a group: list its members and the mount points it owns")));
        where->files.AddTo(*whereCommand);
        whereCommand->callback([where] { RunWhere(*where); });
    }

    if (wanted("show")) {
        auto show = std::make_shared<NameOptions>();
        CLI::App* showCommand = AddSubcommand(
            *user, "show", Utf8(CliTr::tr("Show a user's fields and allowed addresses")));
        showCommand->add_option("NAME", show->name, Utf8(CliTr::tr("The user name")))->required();
        // True adds --allow-file: the allowed addresses shown come from that file, not from the
        // users file.
        show->files.AddTo(*showCommand, true);
        showCommand->add_flag("--json", show->json, Utf8(CliTr::tr("Print as JSON")));
        showCommand->add_flag(
            "--with-password", show->withPassword,
            Utf8(CliTr::tr("Show the password too (it is stored in plain text)")));
        showCommand->callback([show] { RunShow(*show); });
    }

    if (wanted("list")) {
        auto list = std::make_shared<NameOptions>();
        CLI::App* listCommand = AddSubcommand(
            *user, "list",
            Utf8(CliTr::tr("List the users, sorted ignoring letter case, with group and level")));
        list->files.AddTo(*listCommand, false);
        listCommand->add_flag("--json", list->json, Utf8(CliTr::tr("Print as JSON")));
        listCommand->callback([list] { RunList(*list); });
    }

    // Both are registered by one call, so asking for either one builds the two.
    if (wanted("export") || wanted("import")) AddUserCsvCommands(*user);
}

}  // namespace ftpd::cli
