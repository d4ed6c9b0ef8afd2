#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>

namespace ftpd::test {

// Drives modal dialogs: each step waits until a modal dialog with the given object name
// ("IDD_102") is the active modal widget, then runs its action on it (fill boxes, click a
// button). Run() starts the trigger, which blocks in the dialogs' own loops, and returns
// once the trigger returns.
class ModalScript {
public:
    using Action = std::function<void(QWidget* dialog)>;

    // A step for a dialog that no earlier step has acted on.
    ModalScript& Then(QString dialogName, Action action);
    // A step for the dialog the previous step acted on, still open (a failed validation).
    ModalScript& ThenSame(QString dialogName, Action action);

    // True when every step ran. After `timeoutMs` the open dialogs are closed and the run
    // fails, so a wrong script cannot hang the test.
    bool Run(const std::function<void()>& trigger, int timeoutMs = 20000);

    // Object names of the dialogs acted on, in order.
    QStringList visited;

private:
    struct Step {
        QString dialogName;
        Action action;
        bool sameDialog;
    };
    void Poll();

    std::deque<Step> steps_;
    QPointer<QWidget> last_;
};

}  // namespace ftpd::test
