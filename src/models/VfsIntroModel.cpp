/*
 * Seeds an empty mount list with a line for the design's root directory; a second Next adds none.
 */
#include "models/VfsIntroModel.h"

#include "formats/MountLine.h"
#include "models/WizardState.h"

namespace ftpd {

VfsIntroModel::Outcome VfsIntroModel::Next() {
    if (state_.vfsLines.empty()) {
        state_.vfsLines.Insert(DefaultRootMountLine(state_.definition.rootDirectory));
    }
    return Move(PageMove::Next);
}

}  // namespace ftpd
