#pragma once
#include "models/DesignSequence.h"
#include "models/ModelOutcome.h"

namespace ftpd {

struct WizardState;

// Page 4 of the design: the virtual file system page. It holds nothing of its own; Next
// gives the design the default root mount line when nothing has been set up.
class VfsIntroModel {
public:
    struct Left {
        PageMove move = PageMove::Next;
    };
    using Outcome = ModelOutcome<Left>;

    explicit VfsIntroModel(WizardState& state) : state_(state) {}

    // Next, Escape and the close box. Adds "ROOT|/|default|default|754|r" only when
    // VfsLines is empty, whatever it holds otherwise.
    Outcome Next();
    Outcome Back() { return Move(PageMove::Back); }
    // Ends the program at once: nothing is written.
    Outcome Cancel() { return Move(PageMove::ExitProgram); }
    // Enter goes on like Next (the editor button takes Enter while it has the focus).
    Outcome Enter() { return Next(); }

private:
    static Outcome Move(PageMove move) {
        Outcome outcome;
        outcome.move = move;
        return outcome;
    }

    WizardState& state_;
};

}  // namespace ftpd
