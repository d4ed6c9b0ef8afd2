/*
 * Open fills in the empty paths, and Back and Finish both go through Store, so no path reaches the
 * state unchecked. Finish then writes from the state under one set of locks, the definition first
 * and the start-up entry last, collecting notices as it goes. Two remembered names, the proposed
 * and the chosen definition path, decide whether replacing a file needs a question. That question
 * has to be asked before Finish, which marks the name as chosen once it has written it.
 */
#include "models/FinishModel.h"

#include <system_error>
#include <vector>

#include "formats/FileLockSet.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/ServerDefinition.h"
#include "formats/StartupList.h"

namespace ftpd {

FinishValues FinishModel::Open() {
    const std::string& name = state_.definition.serverName;
    // With folder "/srv" and server name "ftp", the users path becomes "/srv/ftp.user". As it is
    // stored in the state, a later Open finds it filled and keeps it, even if the server name has
    // changed since.
    const auto propose = [&](std::string& path, DataFileKind kind) {
        if (!path.empty()) return;
        const std::string file = name + "." + std::string(TypeOf(kind).extension);
        path = folder_.empty() ? file : (folder_ / file).string();
    };
    propose(state_.definitionFilePath, DataFileKind::Definition);
    propose(state_.vfsFilePath, DataFileKind::Vfs);
    propose(state_.userFilePath, DataFileKind::Users);
    propose(state_.allowFilePath, DataFileKind::Allow);
    // Taken whether or not the path was empty before, so a definition path that was already set
    // counts as proposed too.
    proposedDefinition_ = state_.definitionFilePath;
    return {state_.definitionFilePath, state_.vfsFilePath, state_.userFilePath,
            state_.allowFilePath, state_.definition.startWithServer != 0};
}

std::string FinishModel::ChosenWithChooser(DataFileKind kind, std::string path) {
    path = WithDefaultExtension(std::move(path), kind);
    // Remembered with its extension, because WouldReplaceProposedDefinition compares the whole
    // text of the path.
    if (kind == DataFileKind::Definition) chosenDefinition_ = path;
    return path;
}

std::optional<FieldProblem> FinishModel::Store(const FinishValues& values) {
    using namespace FinishIds;
    FieldCheck check;
    namespace name = FieldNames;
    check
        .MaxPathBytes(kDefinitionFile, name::kDefinitionFile, values.definitionFilePath,
                      kMaxPathBytes)
        .MaxPathBytes(kVfsFile, name::kVfsFile, values.vfsFilePath, kMaxPathBytes)
        .MaxPathBytes(kUserFile, name::kUserFile, values.userFilePath, kMaxPathBytes)
        .MaxPathBytes(kAllowFile, name::kAllowFile, values.allowFilePath, kMaxPathBytes);
    // All four paths are checked before the first is stored, so one that is too long leaves the
    // other three unchanged as well.
    if (!check.ok()) return check.problem();
    state_.definitionFilePath = values.definitionFilePath;
    state_.vfsFilePath = values.vfsFilePath;
    state_.userFilePath = values.userFilePath;
    state_.allowFilePath = values.allowFilePath;
    state_.definition.startWithServer = values.startWithServer ? 1 : 0;
    return std::nullopt;
}

ModelOutcome<> FinishModel::Back(const FinishValues& values) {
    if (auto problem = Store(values)) return ModelOutcome<>::Of(ModelNotice::Of(*problem));
    return {};
}

bool FinishModel::WouldReplaceProposedDefinition(const FinishValues& values) const {
    const std::string& path = values.definitionFilePath;
    if (path.empty() || path != proposedDefinition_ || path == chosenDefinition_) return false;
    // With an error code the lookup does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

// Finish both locks and writes the list through this path, so the two always name the same file.
std::filesystem::path FinishModel::StartupListPath() const {
    return folder_.empty() ? std::filesystem::path(kStartupListFileName)
                           : folder_ / kStartupListFileName;
}

ModelOutcome<FinishModel::Finished> FinishModel::Finish(const FinishValues& values) {
    using Outcome = ModelOutcome<Finished>;
    if (auto problem = Store(values)) return Outcome::Of(ModelNotice::Of(*problem));
    // The vfs list is written even when empty, so its long line always counts. An empty users or
    // allow list is not written, and its long line is ignored.
    for (const LineList* list : {&state_.vfsLines, &state_.userLines, &state_.allowLines}) {
        if (list->longLine() && (list == &state_.vfsLines || !list->empty()))
            return Outcome::Of(ModelNotice::LongLineRefused(*list->longLine()));
    }
    Outcome result;
    try {
        // All the files Finish writes, held together, so that another program's change
        // between two of the writes cannot slip in half-way.
        const std::vector<FileLock> locks =
            LockFiles({state_.definitionFilePath, state_.vfsFilePath, state_.userFilePath,
                       state_.allowFilePath, StartupListPath()});
        WriteServerDefinition(state_.definition, state_.dataFilePaths(), state_.definitionFilePath);
        // Written now with the administrator's consent: a second Finish does not ask again.
        chosenDefinition_ = state_.definitionFilePath;
        WriteLineList(state_.vfsLines, state_.vfsFilePath);
        if (!state_.userLines.empty()) {
            // The users file holds passwords in plain text.
            WriteLineList(state_.userLines, state_.userFilePath, NewFileMode::OwnerOnly);
        } else {
            // The file is left alone here: one that already exists at that path keeps its content.
            result.Tell(ModelNotice::Of(WizardMessage::UserListEmpty));
        }
        if (!state_.allowLines.empty()) {
            WriteLineList(state_.allowLines, state_.allowFilePath);
        } else {
            result.Tell(ModelNotice::Of(WizardMessage::AllowListEmpty));
        }
        if (state_.definition.startWithServer != 0)
            AddStartupEntry(state_.definitionFilePath, StartupListPath());
    } catch (const LongLineError& error) {  // the start-up list holds one
        result.Tell(ModelNotice::LongLineRefused(error.longLine()));
        return result;
    } catch (const FileError& error) {
        result.Tell(ModelNotice::Of(error));
        return result;
    }
    // Reached only when no write threw. The notices about empty lists do not prevent it: with both
    // lists empty, the outcome holds two notices and is still done.
    result.done = true;
    return result;
}

}  // namespace ftpd
