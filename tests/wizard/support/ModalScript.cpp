/*
 * Lets a test act on dialogs that block the code that opened them. Steps are queued first; Run
 * then starts two timers and calls the trigger. While a dialog runs its own event loop, one timer
 * hands it to the next matching step, and the other ends the run when time is up.
 */
#include "ModalScript.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

namespace ftpd::test {

ModalScript& ModalScript::Then(QString dialogName, Action action) {
    steps_.push_back({std::move(dialogName), std::move(action), false});
    return *this;
}

ModalScript& ModalScript::ThenSame(QString dialogName, Action action) {
    steps_.push_back({std::move(dialogName), std::move(action), true});
    return *this;
}

void ModalScript::Poll() {
    QWidget* active = QApplication::activeModalWidget();
    if (active == nullptr || steps_.empty() || !active->isVisible()) return;
    const Step& step = steps_.front();
    if (active->objectName() != step.dialogName) return;
    // Then needs a dialog other than the last one, ThenSame needs that very one. last_ becomes
    // null when its dialog is deleted, so a new dialog at the same address is not mistaken for it.
    if (step.sameDialog != (active == last_.data())) return;
    // Moved out first, because pop_front destroys the element that step refers to.
    Step current = std::move(steps_.front());
    steps_.pop_front();
    last_ = active;
    visited << active->objectName();
    current.action(active);
}

bool ModalScript::Run(const std::function<void()>& trigger, int timeoutMs) {
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [this] { Poll(); });
    QElapsedTimer clock;
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setInterval(50);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (clock.elapsed() < timeoutMs) return;
        timedOut = true;
        // Without steps Poll does nothing more. Each further tick closes one dialog, so stacked
        // dialogs go one after another.
        steps_.clear();
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
    clock.start();
    poll.start();
    watchdog.start();
    trigger();
    poll.stop();
    watchdog.stop();
    if (timedOut)
        ADD_FAILURE() << "modal script timed out after " << visited.join(' ').toStdString();
    const bool complete = steps_.empty() && !timedOut;
    if (!steps_.empty())
        ADD_FAILURE() << "script step for " << steps_.front().dialogName.toStdString()
                      << " never ran; visited: " << visited.join(' ').toStdString();
    steps_.clear();
    return complete;
}

}  // namespace ftpd::test
