#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ftpd {
class LineByLineRewrite;
}

namespace ftpd::cli {

// The three files that may name a user: the users file, and the allow and virtual file
// system files of the same server, when known.
struct TraceFiles {
    std::string users;
    std::optional<std::string> allow;
    std::optional<std::string> vfs;
};

// One line of a file that names the user or group.
struct Trace {
    std::string file;
    int lineNumber = 0;  // from 1
    std::string line;
};

struct Traces {
    std::vector<Trace> records;       // users file: the user's records, or the group's members
    std::vector<Trace> allowEntries;  // "NAME@address"
    std::vector<Trace> mountPoints;   // owner user (or owner group) NAME
};

// Every line of the files that names the user (field 0 of a record, the part before "@"
// of an allow entry, the owner user of a mount line) or, with `group`, the group (field 3
// of a record, the owner group of a mount line; allow entries name no group). A missing
// allow or vfs file names nothing; an empty users path is not looked at. Throws CommandFailed
// naming a file that cannot be read.
Traces FindTraces(const TraceFiles& files, const std::string& name, bool group);

// Renames user `from` to `to` in every file: its records, its allow entries and the mount
// points it owns, every other byte kept. All new contents are made before anything is
// written; the vfs file is written first, the allow file next, the users file last, so the
// user keeps its old name until every trace carries the new one. When a write fails, the
// files already written are put back as they were, and the error says so. Returns a
// summary for standard output.
std::string RenameUser(const TraceFiles& files, const std::string& from, const std::string& to);

struct RemovedEntries {
    std::shared_ptr<LineByLineRewrite> rewrite;  // keeps the file's bytes before, for PutBack
    int count = 0;                               // the entries removed
};
// Removes the allow entries of `name` from the allow file (every other byte kept), reading
// it once. Returns nullopt when nothing was removed (the file is not written then).
std::optional<RemovedEntries> RemoveAllowEntries(const std::string& allowFile,
                                                 const std::string& name);
// Puts the allow file's old bytes back after a later step failed.
void PutBack(const RemovedEntries& removed);

}  // namespace ftpd::cli
