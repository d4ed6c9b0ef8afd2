#include "wizard/app/FieldProblemView.h"

#include <QLineEdit>

#include "wizard/app/ControlIds.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Translate.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {

QString FieldProblemText(const FieldProblem& problem) {
    QString what;
    switch (problem.kind) {
    case FieldProblem::Kind::TooManyCharacters:
        what = WizTr("enter no more than %1 characters.").arg(problem.limit);
        break;
    case FieldProblem::Kind::PathTooLong:
        what = WizTr("enter a path of no more than %1 bytes.").arg(problem.limit);
        break;
    case FieldProblem::Kind::NotInRange:
        what = WizTr("enter a number from %1 to %2.").arg(problem.min).arg(problem.max);
        break;
    case FieldProblem::Kind::NotAFileName:
        what = WizTr("it names the server's files, so it cannot be empty, \".\" or \"..\", nor "
                     "hold \"/\".");
        break;
    }
    if (problem.field.empty()) return what;
    // The box's name: the English text of FieldNames, translated like the labels.
    return WizTr("%1: %2").arg(WizTr(problem.field.c_str()), what);
}

void ShowFieldProblem(QWidget* dialog, const FieldProblem& problem) {
    Prompts::Message(dialog, ErrorCaption(), FieldProblemText(problem), QMessageBox::Warning);
    if (auto* box = FindControl(dialog, problem.controlId)) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    }
}

}  // namespace ftpd
