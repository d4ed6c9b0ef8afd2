#pragma once
#include <QString>

#include "models/FieldCheck.h"

class QWidget;

namespace ftpd {

// The validation helper's view side: shows the sentence, puts the focus on the box
// (found in `dialog` by its control id) and selects its text. The command then stops.
void ShowFieldProblem(QWidget* dialog, const FieldProblem& problem);
// The second half of it: the focus on the box `controlId`, its text selected.
void FocusBox(QWidget* dialog, int controlId);

}  // namespace ftpd
