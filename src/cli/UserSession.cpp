/*
 * Opens the users file, and the allow file where one is needed, for the length of one command.
 * Sessions that change something take their locks before reading and keep them in a member, so the
 * locks last as long as the session. Each constructor reads at once and hands the notices to
 * ReportNotices; the edit, import and allow sessions write nothing until WriteChanges. The
 * functions at the end turn option words into dialog indexes and back.
 */
#include "cli/UserSession.h"

#include "cli/Catalogue.h"
#include "cli/DataFileChoice.h"
#include "cli/Errors.h"
#include "cli/Reports.h"
#include "formats/FileLockSet.h"

namespace ftpd::cli {

// The model is built on state_ while the paths are still empty, so both must be set before
// Initialise.
UserSession::UserSession(std::string usersFile, std::optional<std::string> allowFile,
                         SessionUse use)
    : model_(state_) {
    state_.userFilePath = std::move(usersFile);
    // No allow file becomes an empty path, the same value the edit and import sessions give
    // LockFiles in its place.
    state_.allowFilePath = allowFile.value_or(std::string());
    if (use == SessionUse::Read) RequireExistingFile(state_.userFilePath);
    if (use == SessionUse::Change) locks_ = LockFiles({state_.userFilePath, state_.allowFilePath});
    const UserManagerOutcome outcome = model_.Initialise();
    ReportNotices(outcome.notices, Utf8(CliTr::tr("the users file cannot be used")));
}

UserSession::UserSession(std::string usersFile, std::optional<std::string> allowFile,
                         std::string_view userName)
    : model_(state_) {
    state_.userFilePath = std::move(usersFile);
    state_.allowFilePath = allowFile.value_or(std::string());
    RequireExistingFile(state_.userFilePath);
    const UserManagerOutcome outcome = model_.OpenToShow(userName);
    ReportNotices(outcome.notices, Utf8(CliTr::tr("the users file cannot be used")));
}

// `name` goes only into the message. The test is on the user the session was opened for, so
// passing a different name looks nobody up.
void UserSession::RequireUser(std::string_view name) const {
    if (!HasUser()) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("there is no user %1 in %2")), {name, state_.userFilePath}));
    }
}

UserManagerForm UserSession::CurrentForm() const { return model_.CurrentForm(); }

// Members are initialised in declared order: usersFile_ copies the path and the locks are taken
// before edit_ moves the path away. Destruction runs in reverse, so the locks go after edit_.
UserEditSession::UserEditSession(std::string usersFile, std::string userName)
    : usersFile_(usersFile),
      // The same locks in the same order as every other changing command.
      locks_(LockFiles({usersFile_, std::string()})),
      edit_(std::move(usersFile), std::move(userName)) {
    ReportNotices(edit_.Open().notices, Utf8(CliTr::tr("the users file cannot be used")));
}

void UserEditSession::RequireUser(std::string_view name) const {
    if (!HasUser()) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("there is no user %1 in %2")), {name, usersFile_}));
    }
}

void UserEditSession::WriteChanges() { ReportNotices(edit_.WriteChanges().notices); }

UserImportSession::UserImportSession(std::string usersFile, std::size_t moreUsers)
    // The same locks in the same order as every other changing command.
    : locks_(LockFiles({usersFile, std::string()})), edit_(std::move(usersFile), moreUsers) {
    ReportNotices(edit_.Open().notices, Utf8(CliTr::tr("the users file cannot be used")));
}

void UserImportSession::WriteChanges() { ReportNotices(edit_.WriteChanges().notices); }

// The comma operator runs the existence check first, so a missing users file ends the command
// before a lock is taken.
AllowEditSession::AllowEditSession(std::string usersFile, std::string allowFile,
                                   std::string userName, std::string address)
    : usersFile_(usersFile),
      allowFile_(allowFile),
      // The users file is only read: it must exist, as for every reading command.
      locks_((RequireExistingFile(usersFile_), LockFiles({usersFile_, allowFile_}))),
      edit_(std::move(usersFile), std::move(allowFile), std::move(userName), std::move(address)) {
    ReportNotices(edit_.Open().notices, Utf8(CliTr::tr("the users file cannot be used")));
}

void AllowEditSession::RequireUser(std::string_view name) const {
    if (!edit_.HasUser()) {
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("there is no user %1 in %2")), {name, usersFile_}));
    }
}

void AllowEditSession::WriteChanges() { ReportNotices(edit_.WriteChanges().notices); }

UserManagerForm NewUserForm() {
    UserManagerForm form;
    form.accountAllowed = true;  // as initialisation sets it
    form.language = 0;           // "default"
    return form;
}

// -1 is a valid answer here and nullopt means an unknown name, so callers must test for a value,
// not for the sign.
std::optional<int> LevelIndex(std::string_view name) {
    if (name == "none") return -1;
    for (std::size_t i = 0; i < kLevelNames.size(); ++i)
        if (name == kLevelNames[i]) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> LanguageIndex(std::string_view code) {
    if (code == "none") return -1;
    return LanguageChoiceIndex(code);
}

// Not the exact reverse of LevelIndex: "none" gives -1, and -1 comes back as "", as does an index
// past the table.
std::string LevelName(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < kLevelNames.size()
               ? kLevelNames[static_cast<std::size_t>(index)]
               : "";
}

std::string LanguageCode(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < kLanguageChoices.size()
               ? kLanguageChoices[static_cast<std::size_t>(index)].code
               : "";
}

}  // namespace ftpd::cli
