/*
 * Shows a modal box, or records it when a test has queued an answer. The queue and the record are
 * static, so they are shared by all callers and last until reset() empties both.
 */
#include "installer/MessageBox.h"

namespace ftpd {

void MessageBox::Show(QWidget* parent, Icon icon, const QString& text, const QString& detail) {
    const QString title = QString::fromLatin1(kApplicationTitle);
    // Each queued answer covers one call, and its value is not looked at: after two
    // setNextAnswer() calls, two boxes are recorded and the third opens and blocks until closed.
    if (!answers().empty()) {
        answers().pop_front();
        record().push_back({icon, title, text, detail});
        return;
    }
    QMessageBox::Icon shown = icon == Icon::Error     ? QMessageBox::Critical
                              : icon == Icon::Warning ? QMessageBox::Warning
                                                      : QMessageBox::NoIcon;
    QMessageBox box(shown, title, text, QMessageBox::Ok, parent);
    if (!detail.isEmpty()) box.setInformativeText(detail);
    box.exec();
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) { answers().push_back(answer); }

const std::vector<MessageBox::Shown>& MessageBox::shown() { return record(); }

void MessageBox::reset() {
    answers().clear();
    record().clear();
}

std::deque<QMessageBox::StandardButton>& MessageBox::answers() {
    static std::deque<QMessageBox::StandardButton> queue;
    return queue;
}

std::vector<MessageBox::Shown>& MessageBox::record() {
    static std::vector<Shown> boxes;
    return boxes;
}

}  // namespace ftpd
