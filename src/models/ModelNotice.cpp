/*
 * Pairs each kind of message content with the flag that makes it a warning or an error, which
 * ModelOutcome::stopped() reads to tell whether the command ended there.
 */
#include "models/ModelNotice.h"

#include <utility>

namespace ftpd {

ModelNotice ModelNotice::Of(VfsMessage message) {
    // The editor goes on with "default" for an owner box left empty.
    const bool warning = message == VfsMessage::OwnerEmpty || message == VfsMessage::GroupEmpty;
    return ModelNotice(message, warning);
}

ModelNotice ModelNotice::Of(UserManagerMessage message) { return ModelNotice(message, false); }

ModelNotice ModelNotice::Of(WizardMessage message) {
    // A wizard message not named here is a warning, so a new one that must stop its command has to
    // be added to this test.
    const bool warning = message != WizardMessage::RootDirectoryEmpty &&
                         message != WizardMessage::RootDirectoryMissing;
    return ModelNotice(message, warning);
}

ModelNotice ModelNotice::Of(FieldProblem problem) { return ModelNotice(std::move(problem), false); }

ModelNotice ModelNotice::Of(PassiveRangeWarning warning) { return ModelNotice(warning, true); }

ModelNotice ModelNotice::Of(FormatProblem problem) {
    return ModelNotice(std::move(problem), false);
}

ModelNotice ModelNotice::Of(FileError error) { return ModelNotice(std::move(error), false); }

ModelNotice ModelNotice::LongLineRefused(LongLine line) {
    return ModelNotice(std::move(line), false);
}

// Holds the same LongLine type as LongLineRefused, so As<LongLine>() finds both and only warning()
// tells them apart.
ModelNotice ModelNotice::LongLineKept(LongLine line) { return ModelNotice(std::move(line), true); }

ModelNotice ModelNotice::Of(DesignSourceProblem problem) {
    return ModelNotice(std::move(problem), false);
}

ModelNotice ModelNotice::Of(PathTooLong path) { return ModelNotice(std::move(path), false); }

}  // namespace ftpd
