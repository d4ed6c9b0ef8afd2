#pragma once
#include <utility>
#include <variant>

#include "formats/FileError.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/PassiveRange.h"
#include "models/DesignSourceProblem.h"
#include "models/FieldCheck.h"
#include "models/VfsMessage.h"
#include "models/WizardMessage.h"

namespace ftpd {

// The user management dialog's own messages.
enum class UserManagerMessage {
    UserNameEmpty,     // string 139
    NoUsersFileNamed,  // after New, until Save As names one
    NoAllowFileNamed,
};

// One message box a dialog model's command asks for, the same for every model: a message
// of the model's own, a box whose text cannot be taken, what a file format cannot hold, a
// file that could not be read or written, a line too long to be written back, a path too
// long for the server, or a definition a design cannot start from; and
// whether the command went on (a warning) or stopped (an error). The builders below alone
// decide which of the two it is. A command answers its notices in a ModelOutcome.
class ModelNotice {
public:
    using What = std::variant<VfsMessage, UserManagerMessage, WizardMessage, FieldProblem,
                              PassiveRangeWarning, FormatProblem, FileError, LongLine,
                              DesignSourceProblem, PathTooLong>;

    static ModelNotice Of(VfsMessage message);  // an empty owner box is a warning
    static ModelNotice Of(UserManagerMessage message);
    // No file found and an empty list are told and the command goes on; an empty or
    // missing root directory keeps the page.
    static ModelNotice Of(WizardMessage message);
    static ModelNotice Of(FieldProblem problem);  // the command stops at the box
    // A passive range taken as typed though it cannot work as meant.
    static ModelNotice Of(PassiveRangeWarning warning);
    static ModelNotice Of(FormatProblem problem);
    static ModelNotice Of(FileError error);
    // A file holding a line too long to be written back whole. Refused: a write stopped
    // for it. Kept: the command read it in pieces and goes on without writing the file.
    static ModelNotice LongLineRefused(LongLine line);
    static ModelNotice LongLineKept(LongLine line);
    static ModelNotice Of(DesignSourceProblem problem);  // the design does not start
    static ModelNotice Of(PathTooLong path);             // the path is not stored

    const What& what() const { return what_; }
    // The command went on: caption WARNING, and ftpdconf still succeeds.
    bool warning() const { return warning_; }
    // The notice's content when it is of kind T; nullptr otherwise.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&what_);
    }

private:
    ModelNotice(What what, bool warning) : what_(std::move(what)), warning_(warning) {}

    What what_;
    bool warning_;
};

}  // namespace ftpd
