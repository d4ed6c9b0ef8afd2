#include "ChangeRecord.h"

#include <mutex>
#include <utility>

namespace ftpd {
namespace {

struct Entry {
    std::string key;
    FileChange change;
};

struct State {
    std::mutex mutex;
    ChangeRules rules;
    std::vector<Entry> entries;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void SetChangeRules(ChangeRules rules) {
    std::lock_guard guard(Shared().mutex);
    Shared().rules = rules;
    Shared().entries.clear();
}

const ChangeRules& CurrentChangeRules() { return Shared().rules; }

std::vector<FileChange> RecordedChanges() {
    std::lock_guard guard(Shared().mutex);
    std::vector<FileChange> changes;
    changes.reserve(Shared().entries.size());
    for (const Entry& entry : Shared().entries) changes.push_back(entry.change);
    return changes;
}

bool AnyFileWritten() {
    std::lock_guard guard(Shared().mutex);
    return !Shared().entries.empty();
}

bool AnyFileChanged() {
    std::lock_guard guard(Shared().mutex);
    for (const Entry& entry : Shared().entries)
        if (entry.change.changed) return true;
    return false;
}

void ForgetWrites(const std::string& key) {
    std::lock_guard guard(Shared().mutex);
    std::erase_if(Shared().entries, [&](const Entry& entry) { return entry.key == key; });
}

void RecordWrite(const std::string& key, FileChange change) {
    std::lock_guard guard(Shared().mutex);
    for (Entry& entry : Shared().entries) {
        if (entry.key != key) continue;
        // Written before in this command: what counts is the first "before" and this
        // "after". Without the bytes, a second write that changes nothing keeps the first
        // verdict, and one that changes something (a roll-back, say) counts as a change.
        if (Shared().rules.keepBytes)
            entry.change.changed = !entry.change.before || *entry.change.before != change.after;
        else
            entry.change.changed = entry.change.changed || change.changed;
        entry.change.after = std::move(change.after);
        entry.change.secret = entry.change.secret || change.secret;
        return;
    }
    Shared().entries.push_back({key, std::move(change)});
}

}  // namespace ftpd
