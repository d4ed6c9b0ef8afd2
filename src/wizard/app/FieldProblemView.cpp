#include "wizard/app/FieldProblemView.h"

#include <QLineEdit>

#include "texts/ModelTexts.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/Prompts.h"

namespace ftpd {

void ShowFieldProblem(QWidget* dialog, const FieldProblem& problem) {
    Prompts::Message(dialog, ErrorCaption(), FieldProblemText(problem), QMessageBox::Warning);
    FocusBox(dialog, problem.controlId);
}

void FocusBox(QWidget* dialog, int controlId) {
    if (auto* box = FindControl(dialog, controlId)) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    }
}

}  // namespace ftpd
