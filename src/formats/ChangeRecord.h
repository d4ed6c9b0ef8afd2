#pragma once
// What the writers of one command changed, or would have changed. Every file a command
// writes goes through AtomicFileWriter, which compares the new bytes with the old ones as
// it writes them: a file that would get the bytes it already holds is left alone (same
// inode, same modification time), so that a command run twice changes nothing the second
// time. In a dry run (`--check`) nothing is put in place at all; the record still tells
// which files would have changed, and with `keepBytes` their old and new contents (for a
// diff).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ftpd {

struct FileChange {
    std::filesystem::path file;  // as the command named it, at its first write
    bool existed = false;        // before the command
    bool changed = false;        // the file's bytes after the command differ from before
    bool secret = false;         // it holds passwords: a diff hides them
    std::optional<std::string> before;  // with keepBytes only; nullopt for a new file
    std::string after;                  // with keepBytes only
};

struct ChangeRules {
    bool dryRun = false;
    bool keepBytes = false;
};

// Set once at start by a program; the record starts empty.
void SetChangeRules(ChangeRules rules);
const ChangeRules& CurrentChangeRules();

// One entry per file, in the order of first writes; a file written twice (a change and
// then its undoing) keeps its first "before" and its last "after".
std::vector<FileChange> RecordedChanges();
bool AnyFileWritten();  // a writer was committed, whatever it found
bool AnyFileChanged();

// Forgets the writes of one file (a staged write taken back, StagedFiles.h).
void ForgetWrites(const std::string& key);

// Called by AtomicFileWriter at each commit. `key` names the file written (links
// resolved), so that two names of one file make one entry.
void RecordWrite(const std::string& key, FileChange change);

}  // namespace ftpd
