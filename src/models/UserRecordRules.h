#pragma once
// The rules of one user record as the user management dialog applies them: how the boxes
// are read, which values are refused and in what words, how a record is built from the
// values and shown from a line. The dialog and ftpdconf's one-record changes both use them,
// so that a value is refused the same way wherever it is given.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formats/UserRecord.h"
#include "models/UserManagerModel.h"

namespace ftpd {

// A command that stopped before taking the values, so that what was typed stays in the
// controls: its one notice, if any, and the box to focus.
UserManagerOutcome StoppedCommand(std::optional<ModelNotice> notice = std::nullopt,
                                  UserManagerControl focus = UserManagerControl::None);
// A value the file cannot hold: refused, with its box focused.
UserManagerOutcome BadValue(FormatProblem problem, UserManagerControl focus);

// The values of the dialog with its two fixed boxes: -1 when nothing is chosen.
struct UserRecordValues {
    UserManagerValues values;
    int level = -1;
    int language = -1;
};

// Reads the boxes into `into`; the first box in the dialog's order that holds no number is
// refused and focused, and nothing is taken then.
std::optional<UserManagerOutcome> TakeFormValues(const UserManagerForm& form,
                                                 UserRecordValues& into);

// What the controls show for the values.
UserManagerForm FormOfValues(const UserRecordValues& shown);

// The record the values make for `name`.
UserRecord RecordOfValues(const std::string& name, const UserRecordValues& shown);

// A typed name meets every rule of a new name; a name selected from the file (Update user)
// only what the file can hold, so that a user the file has can still be changed.
enum class RecordNameSource { Typed, Selected };

// Why the record cannot be written, with the box to focus. `line` is the record formatted;
// `fileHasGroup` tells whether a record of the file carries a group, asked only for a group
// with a blank at its end or a control byte, which is kept when picked from the file.
std::optional<UserManagerOutcome> CheckRecordValues(
    const UserRecord& record, std::string_view line, RecordNameSource nameSource,
    const std::function<bool(const std::string&)>& fileHasGroup);

// Why `address` cannot be given to the user `name` (an entry of the IP allowing file): an
// empty address stops the command without a word.
std::optional<UserManagerOutcome> CheckNewAllowEntry(const std::string& name,
                                                     const std::string& address);

// A line as the dialog shows it: a record of fewer than fourteen fields takes a new user's
// values for the fields it lacks.
UserRecord ParseRecordForShow(std::string_view line);

// Shows `line` in `shown` (the name stays); `shownGroup` is what the group box selects for
// the record's group.
void ShowRecordValues(std::string_view line,
                      const std::function<std::string(const std::string&)>& shownGroup,
                      UserRecordValues& shown);

}  // namespace ftpd
