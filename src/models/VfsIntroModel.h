#pragma once
#include "models/DesignSequence.h"

namespace ftpd {

struct WizardState;

// Page 4 of the design: the virtual file system page. It holds nothing of its own; Next
// gives the design the default root mount line when nothing has been set up.
class VfsIntroModel {
public:
    explicit VfsIntroModel(WizardState& state) : state_(state) {}

    // Next, Escape and the close box. Adds "ROOT|/|default|default|754|r" only when
    // VfsLines is empty, whatever it holds otherwise.
    PageMove Next();
    PageMove Back() { return PageMove::Back; }
    // Ends the program at once: nothing is written.
    PageMove Cancel() { return PageMove::ExitProgram; }
    // Enter goes on like Next (the editor button takes Enter while it has the focus).
    PageMove Enter() { return Next(); }

private:
    WizardState& state_;
};

}  // namespace ftpd
