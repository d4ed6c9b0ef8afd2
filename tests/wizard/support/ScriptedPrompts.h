#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "wizard/app/Prompts.h"

namespace ftpd::test {

struct ShownMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString parentName;          // object name of the window it stands over
    bool parentVisible = false;  // whether that window was on screen
};

// Answers the wizard's choosers from a script and records every message box, instead of
// showing real dialogs. Installed for its lifetime. A chooser without a scripted answer is
// a test failure (and answers "cancelled").
class ScriptedPrompts final : public PromptBackend {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // nullopt answers "cancelled".
    void AnswerOpenFile(std::optional<QString> path) { openAnswers_.push_back(std::move(path)); }
    void AnswerSaveFile(std::optional<QString> path) { saveAnswers_.push_back(std::move(path)); }
    void AnswerFolder(std::optional<QString> path) { folderAnswers_.push_back(std::move(path)); }
    // The index of the button pressed in the next question; -1 closes it.
    void AnswerChoice(int button) { choiceAnswers_.push_back(button); }
    // Runs while the next message is "shown", e.g. to look at the files at that moment.
    void OnNextMessage(std::function<void(const ShownMessage&)> hook) {
        messageHooks_.push_back(std::move(hook));
    }
    bool AllAnswersUsed() const;

    std::vector<ShownMessage> messages;
    std::vector<FileChoice> openRequests;
    std::vector<FileChoice> saveRequests;
    QStringList folderTitles;
    std::vector<ShownMessage> questions;
    std::vector<QStringList> questionButtons;

    void Message(QWidget* parent, const QString& caption, const QString& text,
                 QMessageBox::Icon icon) override;
    std::optional<QString> OpenFile(QWidget* parent, const FileChoice& choice) override;
    std::optional<QString> SaveFile(QWidget* parent, const FileChoice& choice) override;
    std::optional<QString> Folder(QWidget* parent, const QString& title,
                                  const QString& initialPath) override;
    int Choose(QWidget* parent, const QString& caption, const QString& text,
               const QStringList& buttons) override;

private:
    std::deque<std::optional<QString>> openAnswers_;
    std::deque<std::optional<QString>> saveAnswers_;
    std::deque<std::optional<QString>> folderAnswers_;
    std::deque<int> choiceAnswers_;
    std::deque<std::function<void(const ShownMessage&)>> messageHooks_;
};

}  // namespace ftpd::test
