#include "wizard/app/NoticeView.h"

#include <QLineEdit>

#include "texts/ModelTexts.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/Prompts.h"

namespace ftpd {
namespace {

// The box a FieldProblem is about, found in `dialog` by its control id: focused, its text
// selected, for correcting it.
void FocusBox(QWidget* dialog, int controlId) {
    if (auto* box = FindControl(dialog, controlId)) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    }
}

}  // namespace

void ShowNotice(QWidget* dialog, const ModelNotice& notice, QMessageBox::Icon icon) {
    const RenderedNotice words = RenderNotice(notice);
    Prompts::Message(dialog, words.caption, words.text, icon);
    if (const auto* problem = notice.As<FieldProblem>()) FocusBox(dialog, problem->controlId);
}

bool ShowNotices(QWidget* dialog, const std::vector<ModelNotice>& notices,
                 QMessageBox::Icon (*iconOf)(const ModelNotice&)) {
    bool stopped = false;
    for (const ModelNotice& notice : notices) {
        ShowNotice(dialog, notice, iconOf(notice));
        stopped = stopped || !notice.warning();
    }
    return stopped;
}

QMessageBox::Icon VfsNoticeIcon(const ModelNotice& notice) {
    return notice.warning() ? QMessageBox::Warning : QMessageBox::Critical;
}

QMessageBox::Icon UsersNoticeIcon(const ModelNotice& notice) {
    if (notice.As<FileError>()) return QMessageBox::Critical;
    if (const auto* message = notice.As<UserManagerMessage>();
        message && *message == UserManagerMessage::UserNameEmpty)
        return QMessageBox::NoIcon;
    // Reached by every notice that is neither a file error nor the empty user name.
    return QMessageBox::Warning;
}

QMessageBox::Icon PlainNoticeIcon(const ModelNotice&) { return QMessageBox::NoIcon; }

QMessageBox::Icon PageNoticeIcon(const ModelNotice& notice) {
    if (notice.As<FileError>()) return QMessageBox::Critical;
    if (notice.As<WizardMessage>() || notice.As<PathTooLong>()) return QMessageBox::NoIcon;
    return QMessageBox::Warning;
}

}  // namespace ftpd
