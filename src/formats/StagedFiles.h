#pragma once
// A command made of many steps (`ftpdconf apply`) prepares every file before it writes
// any. While the stage is open, each writer's Commit keeps the new bytes here instead of
// putting them in place, and every reader of that file (FileIO.h) sees those bytes, so
// that a later step builds on an earlier one. CommitStage() then writes the files that
// changed; should one fail, those already written are put back as they were.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileError.h"
#include "FileIO.h"

namespace ftpd {

// Opens an empty stage; closed by CommitStage() or DiscardStage().
void OpenStage();
bool StageIsOpen();
void DiscardStage();

// The bytes staged for a file, found by the same name writers use (links resolved,
// absolute); nullptr when none.
const std::string* StagedBytes(const std::filesystem::path& path);
// Whether the file exists on disk or has been staged.
bool ExistsOrStaged(const std::filesystem::path& path);

// Takes back what was staged for a file, and its record (ChangeRecord.h): readers see the
// disk's bytes again and the file is not written.
void Unstage(const std::filesystem::path& path);

// Called by AtomicFileWriter::Commit while the stage is open.
void StageWrite(const std::string& key, const std::filesystem::path& path, std::string bytes,
                NewFileMode mode, FolderRefuses folderRefuses);

// The files that could not be put back after a failed write.
struct StageCommitFailure {
    FileError error;                      // the failed write
    std::vector<std::string> notPutBack;  // files already written that kept their new bytes
};

// Closes the stage and writes each staged file whose bytes differ from the disk's, in the
// order of their first staging. Returns the failure, if any; the files written before it
// were then put back (or removed, when the command had created them).
std::optional<StageCommitFailure> CommitStage();

// The name the stage and the change record know a file by.
std::string StageKey(const std::filesystem::path& resolved);

}  // namespace ftpd
