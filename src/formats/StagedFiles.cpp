/*
 * Holds the pending bytes of several files in memory and later writes them as a group that is
 * undone if one write fails. One process-wide stage, without a lock, is shared by all functions
 * here. Writers add to it through StageWrite, readers look into it through StagedBytes, and
 * CommitStage empties it. Both sides must resolve links and build the key with StageKey in the
 * same way, or a reader would miss what a writer staged.
 */
#include "StagedFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unordered_map>

#include "ChangeRecord.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

struct Staged {
    fs::path path;
    std::string bytes;
    NewFileMode mode = NewFileMode::Default;
    FolderRefuses folderRefuses = FolderRefuses::Fail;
};

// `order` and the keys of `files` name the same files: the map finds a file, the vector keeps the
// sequence of first staging.
struct Stage {
    bool open = false;
    std::vector<std::string> order;
    std::unordered_map<std::string, Staged> files;
};

Stage& Current() {
    static Stage stage;
    return stage;
}

}  // namespace

// Works on the text alone, so links must be resolved beforehand. When no absolute path can be
// formed, the path as given is normalised instead.
std::string StageKey(const fs::path& resolved) {
    std::error_code error;
    const fs::path absolute = fs::absolute(resolved, error);
    return (error ? resolved : absolute).lexically_normal().string();
}

// Starting from a new Stage drops whatever an earlier one still held.
void OpenStage() {
    Current() = Stage{};
    Current().open = true;
}

bool StageIsOpen() { return Current().open; }

void DiscardStage() { Current() = Stage{}; }

// The pointer leads into the stage: it ends with Unstage, DiscardStage or CommitStage, and a later
// StageWrite for the file changes the text behind it.
const std::string* StagedBytes(const fs::path& path) {
    Stage& stage = Current();
    // With nothing staged, no links need to be resolved.
    if (stage.files.empty()) return nullptr;
    fs::path resolved;
    try {
        resolved = ResolveWriteLinks(path);
    } catch (const FileError&) {
        return nullptr;  // the read itself reports the loop
    }
    const auto found = stage.files.find(StageKey(resolved));
    return found == stage.files.end() ? nullptr : &found->second.bytes;
}

bool ExistsOrStaged(const fs::path& path) {
    std::error_code error;
    // Plain absence sets no error. A look that fails for another reason, such as a missing search
    // right, counts as existing.
    return fs::exists(path, error) || error.value() != 0 || StagedBytes(path) != nullptr;
}

void Unstage(const fs::path& path) {
    Stage& stage = Current();
    fs::path resolved;
    try {
        resolved = ResolveWriteLinks(path);
    } catch (const FileError&) {
        return;
    }
    const std::string key = StageKey(resolved);
    if (stage.files.erase(key) == 0) return;
    std::erase(stage.order, key);
    // The change record goes with the bytes, as the write it tells of will not happen.
    ForgetWrites(key);
}

void StageWrite(const std::string& key, const fs::path& path, std::string bytes, NewFileMode mode,
                FolderRefuses folderRefuses) {
    Stage& stage = Current();
    // Staging a file again replaces its bytes and modes but keeps its path and its place in the
    // order.
    auto [at, added] = stage.files.try_emplace(key);
    if (added) {
        stage.order.push_back(key);
        at->second.path = path;
    }
    at->second.bytes = std::move(bytes);
    at->second.mode = mode;
    at->second.folderRefuses = folderRefuses;
}

std::optional<StageCommitFailure> CommitStage() {
    // The stage is closed before the first read: while it is open, readers get the staged bytes,
    // so each file would seem unchanged, and writes would be staged again.
    Stage stage = std::move(Current());
    Current() = Stage{};
    struct Written {
        // Points into the local `stage`, which outlives `written`.
        const Staged* file;
        std::optional<std::string> before;
    };
    std::vector<Written> written;
    for (const std::string& key : stage.order) {
        const Staged& file = stage.files.at(key);
        try {
            std::optional<std::string> before = ReadWholeFile(file.path);
            if (before && *before == file.bytes) continue;
            WriteFileAtomically(file.path, file.bytes, file.mode, file.folderRefuses);
            // Noted after the write succeeded, so the way back touches completed writes alone. An
            // empty `before` means the file did not exist.
            written.push_back({&file, std::move(before)});
        } catch (const FileError& error) {
            StageCommitFailure failure{error, {}};
            // Undone newest first. One file that cannot be put back is noted and the others are
            // still tried.
            for (auto it = written.rbegin(); it != written.rend(); ++it) {
                try {
                    if (it->before) {
                        WriteFileAtomically(it->file->path, *it->before, it->file->mode,
                                            it->file->folderRefuses);
                    } else if (::unlink(it->file->path.c_str()) != 0 && errno != ENOENT) {
                        throw FileError(FileError::Operation::Write, it->file->path, errno);
                    }
                } catch (const FileError&) {
                    failure.notPutBack.push_back(it->file->path.string());
                }
            }
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace ftpd
