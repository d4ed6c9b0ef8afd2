/*
 * Lets the page move on, first putting the default root line into an empty mount list.
 */
#include "models/VfsIntroModel.h"

#include "formats/MountLine.h"
#include "models/WizardState.h"

namespace ftpd {

PageMove VfsIntroModel::Next() {
    if (state_.vfsLines.empty()) {
        state_.vfsLines.Insert(DefaultRootMountLine(state_.definition.rootDirectory));
    }
    return PageMove::Next;
}

}  // namespace ftpd
