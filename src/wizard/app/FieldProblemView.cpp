#include "wizard/app/FieldProblemView.h"

#include <QLineEdit>

#include "wizard/app/ControlIds.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Translate.h"

namespace ftpd {

QString FieldProblemText(const FieldProblem& problem) {
    switch (problem.kind) {
    case FieldProblem::Kind::TooManyCharacters:
        return WizTr("Please enter no more than %1 characters.").arg(problem.limit);
    case FieldProblem::Kind::PathTooLong:
        return WizTr("Please enter a path of no more than %1 bytes.").arg(problem.limit);
    case FieldProblem::Kind::NotInRange:
        return WizTr("Please enter an integer between %1 and %2.")
            .arg(problem.min)
            .arg(problem.max);
    }
    return {};
}

void ShowFieldProblem(QWidget* dialog, const FieldProblem& problem) {
    Prompts::Message(dialog, QCoreApplication::applicationName(), FieldProblemText(problem),
                     QMessageBox::Warning);
    if (auto* box = FindControl(dialog, problem.controlId)) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    }
}

}  // namespace ftpd
