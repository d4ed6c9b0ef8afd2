#include "wizard/app/NoticeView.h"

#include "texts/ModelTexts.h"
#include "wizard/app/FieldProblemView.h"
#include "wizard/app/Prompts.h"

namespace ftpd {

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
    return QMessageBox::Warning;
}

QMessageBox::Icon PageNoticeIcon(const ModelNotice& notice) {
    if (notice.As<FileError>()) return QMessageBox::Critical;
    if (notice.As<WizardMessage>()) return QMessageBox::NoIcon;
    return QMessageBox::Warning;
}

}  // namespace ftpd
