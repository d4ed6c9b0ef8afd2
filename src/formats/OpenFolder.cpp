/*
 * Checks, when running as root, whether a file may go into a folder others can change. Data files
 * pass with one warning per path, while secrets throw unless the rules allow them. Rules, warned
 * paths and the refusal flag share one mutex, and setting rules resets the other two.
 */
#include "OpenFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>

#include "FileError.h"
#include "WriteTarget.h"

namespace ftpd {
namespace {

struct State {
    std::mutex mutex;
    OpenFolderRules rules;
    std::set<std::string> warned;
    bool refused = false;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void SetOpenFolderRules(OpenFolderRules rules) {
    std::lock_guard guard(Shared().mutex);
    Shared().rules = std::move(rules);
    Shared().warned.clear();
    Shared().refused = false;
}

bool SecretRefusedInOpenFolder() {
    std::lock_guard guard(Shared().mutex);
    return Shared().refused;
}

void CheckOpenFolder(const WriteTarget& target, bool secret) {
    if (::geteuid() != 0 || target.folder.get() < 0) return;
    // The file keeps its owner when it exists; a new one is root's.
    struct stat existing {};
    uid_t owner = ::geteuid();
    if (::fstatat(target.folder.get(), target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        owner = existing.st_uid;
    if (!OthersCanChange(target.folderStat, owner)) return;

    std::function<void(const std::filesystem::path&)> warn;
    {
        std::lock_guard guard(Shared().mutex);
        if (secret && !Shared().rules.allowSecrets) {
            Shared().refused = true;
            throw FileError(FileError::Operation::Write, target.shown, kSecretInOpenFolderReason);
        }
        // The path is recorded even when no callback is set, so later calls for it end here.
        if (!Shared().warned.insert(target.shown.string()).second) return;
        // Copied so that the callback runs unlocked; it may then call these functions without
        // locking the mutex twice.
        warn = Shared().rules.warn;
    }
    if (warn) warn(target.shown);
}

}  // namespace ftpd
