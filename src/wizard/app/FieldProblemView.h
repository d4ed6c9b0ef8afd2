#pragma once
#include <QString>

#include "models/FieldCheck.h"

class QWidget;

namespace ftpd {

// The sentence for a field that cannot be taken: the box's name, then what it takes.
QString FieldProblemText(const FieldProblem& problem);

// The validation helper's view side: shows the sentence, puts the focus on the box
// (found in `dialog` by its control id) and selects its text. The command then stops.
void ShowFieldProblem(QWidget* dialog, const FieldProblem& problem);

}  // namespace ftpd
