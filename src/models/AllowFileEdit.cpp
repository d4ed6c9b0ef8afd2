/*
 * Carries one address change for one user from lookup to disk. Open must come first: it finds the
 * user and surveys the allow file for two strings, the user's entry and the bare address.
 * AddAddress and DeleteAddress then only record a change in memory, and WriteChanges puts it in
 * the file. Without a surveyed file both Holds questions answer false and WriteChanges does
 * nothing.
 */
#include "models/AllowFileEdit.h"

#include <utility>

#include "formats/AllowList.h"
#include "formats/FileError.h"
#include "models/UserManagerFiles.h"
#include "models/UserRecordRules.h"

namespace ftpd {

// entry_ is built from the members, as the parameters have been moved from by then; this needs
// entry_ declared after userName_ and address_.
AllowFileEdit::AllowFileEdit(std::string usersFile, std::string allowFile, std::string userName,
                             std::string address)
    : usersFile_(std::move(usersFile)),
      allowFile_(std::move(allowFile)),
      userName_(std::move(userName)),
      address_(std::move(address)),
      entry_(FormatAllowEntry(userName_, address_)) {}

ModelOutcome<> AllowFileEdit::Open() {
    std::optional<LongLine> usersLongLine;
    try {
        // Only the record's presence matters here, not the groups of the file.
        UserLookup found = LookUpUser(usersFile_, userName_, LookUpGroups::ForRecord);
        usersLongLine = std::move(found.longLine);
        hasUser_ = found.record.has_value();
        if (hasUser_ && !allowFile_.empty()) {
            allow_.emplace(allowFile_);
            allow_->Survey(
                [this](std::string_view entry) { return entry == entry_ || entry == address_; });
        }
    } catch (const FileError& error) {
        // Drops a list whose survey may have failed halfway, so later calls cannot answer from it
        // or write it.
        allow_.reset();
        return ModelOutcome<>::Of(ModelNotice::Of(error));
    }
    // When both files have an over-long line, only this one is reported here; the allow file's
    // still refuses a change in RefusedForFile.
    if (usersLongLine) return ModelOutcome<>::Of(ModelNotice::LongLineKept(*usersLongLine));
    if (allow_ && allow_->longLine())
        return ModelOutcome<>::Of(ModelNotice::LongLineKept(*allow_->longLine()));
    return {};
}

bool AllowFileEdit::HoldsEntry() const { return allow_ && allow_->HoldsCandidate(entry_); }

bool AllowFileEdit::HoldsBareAddress() const {
    return allow_ && allow_->HoldsCandidate(address_);
}

std::optional<UserManagerOutcome> AllowFileEdit::RefusedForFile() const {
    if (allowFile_.empty())
        return StoppedCommand(ModelNotice::Of(UserManagerMessage::NoAllowFileNamed));
    if (allow_ && allow_->longLine())
        return StoppedCommand(ModelNotice::LongLineRefused(*allow_->longLine()));
    return std::nullopt;
}

UserManagerOutcome AllowFileEdit::AddAddress() {
    if (auto refused = CheckNewAllowEntry(hasUser_ ? userName_ : std::string(), address_))
        return *refused;
    if (auto refused = RefusedForFile()) return *refused;
    if (HoldsEntry()) return StoppedCommand();  // the user has this address already
    // The dialog adds an entry at the end of the list.
    change_ = LineListRewrite::Change{
        .removed = std::nullopt, .added = entry_, .where = LineListRewrite::Where::End};
    return UserManagerOutcome{};
}

UserManagerOutcome AllowFileEdit::DeleteAddress() {
    if (address_.empty()) return UserManagerOutcome{};
    if (auto refused = RefusedForFile()) return *refused;
    // An absent entry sets no change and still succeeds; a bare address line is left alone.
    if (HoldsEntry()) change_ = LineListRewrite::Change{.removed = entry_, .added = std::nullopt};
    return UserManagerOutcome{};
}

UserManagerOutcome AllowFileEdit::WriteChanges() {
    if (!change_ || !allow_) return UserManagerOutcome{};
    try {
        allow_->Write(*change_, NewFileMode::Default);
    } catch (const FileError& error) {
        return StoppedCommand(ModelNotice::Of(error));
    }
    // Reached only after a successful write, so a second call writes nothing, while a file error
    // keeps the change.
    change_.reset();
    return UserManagerOutcome{};
}

}  // namespace ftpd
