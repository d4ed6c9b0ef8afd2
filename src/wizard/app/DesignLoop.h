#pragma once
#include "models/DesignSequence.h"

class QWidget;

namespace ftpd {

struct WizardContext;

// The size every design page opens with: room for the largest page in English and in
// Chinese with the Noto fonts (see the screenshots).
inline constexpr int kDesignPageWidth = 660;
inline constexpr int kDesignPageHeight = 440;

// Runs the design sequence from page 1 as a loop: each page is built, shown modally over
// `parent`, and destroyed before the next one opens. Returns where it ended: the welcome
// screen, or ExitProgram once context.exitProgram has been called (it normally does not
// return). Pages without a view are passed through.
Destination::Kind RunDesignSequence(WizardContext& context, QWidget* parent);

}  // namespace ftpd
