/*
 * Plays the user for the wizard's message boxes and choosers: it records each request in a public
 * list and answers choosers from queues in the order the test filled them. Each kind of chooser
 * has its own queue, so only answers of one kind depend on each other's order. Lifetimes of two
 * objects must not overlap, because destroying either one resets the backend.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace ftpd::test {
namespace {

// An empty queue and a queued nullopt both come back as cancelled, but only the empty queue fails
// the test.
std::optional<QString> Next(std::deque<std::optional<QString>>& answers, const char* what) {
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << what << " chooser";
        return std::nullopt;
    }
    if (!answers.front()) {
        answers.pop_front();
        return std::nullopt;
    }
    const QString answer = *answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

ScriptedPrompts::ScriptedPrompts() { Prompts::SetBackend(this); }
ScriptedPrompts::~ScriptedPrompts() { Prompts::SetBackend(nullptr); }

bool ScriptedPrompts::AllAnswersUsed() const {
    return openAnswers_.empty() && saveAnswers_.empty() && folderAnswers_.empty() &&
           choiceAnswers_.empty();
}

void ScriptedPrompts::Message(QWidget* parent, const QString& caption, const QString& text,
                              QMessageBox::Icon icon) {
    QWidget* window = parent != nullptr ? parent->window() : nullptr;
    // The window's name and visibility are copied now, as the window may be gone when the test
    // looks.
    messages.push_back({caption, text, icon, window != nullptr ? window->objectName() : QString(),
                        window != nullptr && window->isVisible()});
    if (!messageHooks_.empty()) {
        // Taken off the queue before it runs, so a message raised inside the hook meets the next
        // hook and not this one again.
        auto hook = std::move(messageHooks_.front());
        messageHooks_.pop_front();
        hook(messages.back());
    }
}

std::optional<QString> ScriptedPrompts::OpenFile(QWidget*, const FileChoice& choice) {
    openRequests.push_back(choice);
    return Next(openAnswers_, "open-file");
}

std::optional<QString> ScriptedPrompts::SaveFile(QWidget*, const FileChoice& choice) {
    saveRequests.push_back(choice);
    return Next(saveAnswers_, "save-file");
}

std::optional<QString> ScriptedPrompts::Folder(QWidget*, const QString& title, const QString&) {
    folderTitles << title;
    return Next(folderAnswers_, "folder");
}

int ScriptedPrompts::Choose(QWidget*, const QString& caption, const QString& text,
                            const QStringList& buttons) {
    // Icon and parent details are fixed fillers here; only the caption and text describe the
    // question.
    questions.push_back({caption, text, QMessageBox::Warning, QString(), false});
    questionButtons.push_back(buttons);
    if (choiceAnswers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return -1;
    }
    const int answer = choiceAnswers_.front();
    choiceAnswers_.pop_front();
    return answer;
}

}  // namespace ftpd::test
