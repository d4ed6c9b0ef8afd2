/*
 * Finds the lines that name a user or group in the users, allow and vfs files, renames a user
 * across them, and removes a user's allow entries. Every change goes through CountRewrite, which
 * surveys a file without writing to it; Prepare then makes the new content and Commit puts it in
 * place. A rename surveys all its files, prepares all, and only then commits them one by one,
 * undoing the earlier ones if a later one fails. A removal hands its rewrite to the caller, who
 * can undo it later through PutBack.
 */
#include "cli/UserTraces.h"

#include <unordered_set>

#include "cli/Catalogue.h"
#include "cli/Errors.h"
#include "cli/Reports.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FileLockSet.h"
#include "formats/LineByLineRewrite.h"
#include "formats/FormatLimits.h"
#include "formats/GetField.h"
#include "formats/LineList.h"

namespace ftpd::cli {
namespace {

// Field `n` of the line is there and is `value`: a line too short to hold the field
// names nobody, not the empty name.
bool FieldIs(std::string_view line, int n, char separator, std::string_view value) {
    std::string_view field;
    return GetField(n, line, field, separator) && field == value;
}

[[noreturn]] void Failed(const FileError& error) { throw CommandFailed(Utf8(FileErrorText(error))); }

// The line with field `n` made `to` when that field is there and is `from`; the line is
// otherwise unchanged.
std::optional<std::string> ReplaceField(std::string_view line, int n, char separator,
                                        std::string_view from, std::string_view to) {
    std::string_view field;
    if (!GetField(n, line, field, separator) || field != from) return std::nullopt;
    // `field` is a view into `line`, so the pointer difference is its offset. In "/a|/b|bob|x",
    // field 2 starts at 6 and is 3 long: the first 6 characters are kept, `to` is added, and the
    // rest follows from position 9.
    const auto start = static_cast<std::size_t>(field.data() - line.data());
    return std::string(line.substr(0, start)).append(to).append(line.substr(start + field.size()));
}

// The '@' must come right after the name, so "bob" does not match "bobby@host". The size test
// comes first because it keeps line[name.size()] within the line.
bool IsAllowEntryOf(std::string_view line, std::string_view name) {
    return line.size() > name.size() && line.starts_with(name) && line[name.size()] == '@';
}

// One file's rewrite, counted before anything is written. A changed line over the line
// limit refuses the whole rename.
struct Rewrite {
    std::shared_ptr<LineByLineRewrite> lines;
    int changed = 0;
};

Rewrite CountRewrite(const std::string& file, LineByLineRewrite::Change change,
                     LineByLineRewrite::MayEqual mayEqual) {
    Rewrite rewrite;
    LineByLineRewrite::Survey survey;
    try {
        rewrite.lines =
            std::make_shared<LineByLineRewrite>(file, std::move(change), std::move(mayEqual));
        survey = rewrite.lines->Count();
    } catch (const FileError& error) {
        Failed(error);
    }
    // Refused while counting, before Prepare has run for any file, so there is nothing to undo.
    if (survey.tooLong) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("line %1 of “%2” would be %3 bytes long with the "
                                "new name, more than the %4 bytes a line can hold; "
                                "nothing was changed")),
                 {std::to_string(survey.tooLong->first), file,
                  std::to_string(survey.tooLong->second), std::to_string(kMaxLineBytes)}));
    }
    rewrite.changed = survey.changed;
    return rewrite;
}

}  // namespace

// `group` picks the field compared: in the users file 3 for a group and 0 for a user, in the vfs
// file 3 and 2. Allow entries begin with a user name, so a group search skips that file.
Traces FindTraces(const TraceFiles& files, const std::string& name, bool group) {
    Traces traces;
    const auto scan = [&](const std::string& file, std::vector<Trace>& into, auto matches) {
        try {
            ForEachLineOfFile(file, [&](const FileLine& line) {
                // Empty lines are passed over, so an empty `name` cannot match one.
                if (!line.text.empty() && matches(line.text))
                    into.push_back({file, static_cast<int>(line.number), std::string(line.text)});
            });
        } catch (const FileError& error) {
            Failed(error);
        }
    };
    if (!files.users.empty()) {
        scan(files.users, traces.records,
             [&](std::string_view line) { return FieldIs(line, group ? 3 : 0, ':', name); });
    }
    if (files.allow && !group) {
        scan(*files.allow, traces.allowEntries,
             [&](std::string_view line) { return IsAllowEntryOf(line, name); });
    }
    if (files.vfs) {
        scan(*files.vfs, traces.mountPoints,
             [&](std::string_view line) { return FieldIs(line, group ? 3 : 2, '|', name); });
    }
    return traces;
}

// Returns the text to print. The names are checked before the locks are taken, so a bad name fails
// without waiting for another command.
std::string RenameUser(const TraceFiles& files, const std::string& from, const std::string& to) {
    if (auto problem = CheckUserName(to)) throw CommandFailed(Utf8(FormatProblemText(*problem)));
    if (to.empty()) throw CommandFailed(Utf8(UserNameEmptyText()));
    if (from == to) throw UsageError(Utf8(CliTr::tr("the old and the new name are the same")));
    // Every file it reads is held from its read to the last write (FileError when busy).
    const std::vector<FileLock> locks = LockFiles(
        {files.users, files.allow.value_or(std::string()), files.vfs.value_or(std::string())});

    // Set by the change callback while the users file is counted, so it means something only once
    // CountRewrite has returned.
    bool toExists = false;
    Rewrite users = CountRewrite(
        files.users,
        [&](std::string_view line) -> std::optional<std::string> {
            if (line.empty()) return std::nullopt;
            if (FieldIs(line, 0, ':', to)) toExists = true;
            return ReplaceField(line, 0, ':', from, to);
        },
        [&](std::string_view line) { return FieldIs(line, 0, ':', to); });
    // Renamed already (the old name gone, the new one there) is a state already reached,
    // as when a script runs the rename twice.
    if (toExists && users.changed == 0) {
        return Fill(Utf8(CliTr::tr("no user %1 in %3, and user %2 is there already; nothing to change\n")),
                    {from, to, files.users});
    }
    // Both names are present here, and going on would leave two records under one name.
    if (toExists) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("%1 has a user named %2 already; nothing was changed")),
                 {files.users, to}));
    }
    if (users.changed == 0)
        throw CommandFailed(Fill(Utf8(CliTr::tr("%1 has no user %2")), {files.users, from}));
    std::vector<Rewrite> steps;
    if (files.vfs) {
        steps.push_back(CountRewrite(
            *files.vfs,
            [&](std::string_view line) -> std::optional<std::string> {
                if (line.empty()) return std::nullopt;
                return ReplaceField(line, 2, '|', from, to);
            },
            [&](std::string_view line) { return FieldIs(line, 2, '|', to); }));
    }
    if (files.allow) {
        steps.push_back(CountRewrite(
            *files.allow,
            [&](std::string_view line) -> std::optional<std::string> {
                // The tail kept starts at the '@': with "bob" renamed to "rob", "bob@host" becomes
                // "rob" plus "@host".
                if (IsAllowEntryOf(line, from)) return to + std::string(line.substr(from.size()));
                return std::nullopt;
            },
            [&](std::string_view line) { return IsAllowEntryOf(line, to); }));
    }
    // The vfs step is pushed before the allow step, so front and back find the right one even when
    // only one of them exists. Both counts must be read before the users step is added, as back
    // would then be the users file.
    const int mounts = files.vfs ? steps.front().changed : 0;
    const int entries = files.allow ? steps.back().changed : 0;
    // The users file goes last: if an earlier commit fails, it still has the old name, and the
    // command can be run again instead of reporting that nothing is left to change.
    steps.push_back(std::move(users));

    // Every new content is made beside its file before any is put in place.
    try {
        for (Rewrite& step : steps) {
            // A file without a match is not rewritten. The users step always passes, since a count
            // of zero has already been refused.
            if (step.changed == 0) continue;
            // The address comparison singles out the last step, the users file, whose new file is
            // made with OwnerOnly.
            step.lines->Prepare(&step == &steps.back() ? NewFileMode::OwnerOnly
                                                       : NewFileMode::Default);
        }
    } catch (const FileError& error) {
        throw CommandFailed(
            Utf8(FileErrorText(error)) + " " +
            Utf8(CliTr::tr("Nothing was changed: the files written before were put back.")));
    }
    // Holds pointers into `steps`, which must not grow from here on.
    std::vector<const Rewrite*> written;
    for (const Rewrite& step : steps) {
        if (step.changed == 0) continue;
        try {
            step.lines->Commit();
            written.push_back(&step);
        } catch (const FileError& error) {
            std::string text = Utf8(FileErrorText(error));
            std::string notBack;
            // Undone newest first. A file that cannot be put back does not stop the others; its
            // path is collected, and the message then names it instead of saying that nothing was
            // changed.
            for (auto it = written.rbegin(); it != written.rend(); ++it) {
                try {
                    (*it)->lines->PutBack();
                } catch (const FileError&) {
                    notBack += (notBack.empty() ? "" : ", ") + (*it)->lines->path().string();
                }
            }
            text += " ";
            text += notBack.empty()
                        ? Utf8(CliTr::tr(
                              "Nothing was changed: the files written before were put back."))
                        : Fill(Utf8(CliTr::tr(
                                   "These files already carry the new name and could not be put "
                                   "back: %1")),
                               {notBack});
            throw CommandFailed(text);
        }
    }
    return Fill(Utf8(CliTr::tr("user %1 renamed to %2 in %3; %4 allow entries and %5 mount points "
                               "carried along\n")),
                {from, to, files.users, std::to_string(entries), std::to_string(mounts)});
}

// Replaces each entry of the user with an empty string. Returns nullopt, with nothing written,
// when there is no entry. Unlike RenameUser it takes no lock itself.
std::optional<RemovedEntries> RemoveAllowEntries(const std::string& allowFile,
                                                 const std::string& name) {
    Rewrite rewrite = CountRewrite(
        allowFile,
        [&](std::string_view line) -> std::optional<std::string> {
            if (IsAllowEntryOf(line, name)) return std::string();
            return std::nullopt;
        },
        [](std::string_view) { return false; });
    if (rewrite.changed == 0) return std::nullopt;
    try {
        rewrite.lines->Prepare(NewFileMode::Default);
        rewrite.lines->Commit();
    } catch (const FileError& error) {
        Failed(error);
    }
    // The rewrite lives on in the result, because restoring the file needs it after this function
    // has returned.
    return RemovedEntries{std::move(rewrite.lines), rewrite.changed};
}

// A FileError from here is not turned into CommandFailed, so the caller has to handle it.
void PutBack(const RemovedEntries& removed) { removed.rewrite->PutBack(); }

}  // namespace ftpd::cli
