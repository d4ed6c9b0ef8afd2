/*
 * Sends every message, file chooser and question of the wizard through one backend: real Qt
 * dialogs, unless SetBackend has put another in their place. The static Prompts functions only
 * forward. Both file choosers set their mode and then share Run, which turns the caller's filter
 * string into Qt's form with QtNameFilters.
 */
#include "wizard/app/Prompts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>
#include <QStringList>

#include "wizard/app/FileDateColumn.h"
#include "wizard/app/Translate.h"

namespace ftpd {
namespace {

QString ProgramTitle() { return WizardTr::tr("SORREL FTP SERVER configuration wizard"); }

// Each call builds its dialog on the stack, blocks until it is closed and keeps nothing
// afterwards.
class RealPrompts final : public PromptBackend {
public:
    void Message(QWidget* parent, const QString& caption, const QString& text,
                 QMessageBox::Icon icon) override {
        // A message without a caption of its own carries the program's title, so that the
        // window manager never shows a bare program name.
        QMessageBox box(icon, caption.isEmpty() ? ProgramTitle() : caption, text, QMessageBox::Ok,
                        parent);
        // Texts can hold paths and other outside words; as plain text, a "<" in them is shown and
        // not taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    std::optional<QString> OpenFile(QWidget* parent, const FileChoice& choice) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);  // a new name is welcome
        return Run(dialog, choice);
    }

    std::optional<QString> SaveFile(QWidget* parent, const FileChoice& choice) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);  // confirms before replacing by default
        return Run(dialog, choice);
    }

    std::optional<QString> Folder(QWidget* parent, const QString& title,
                                  const QString& initialPath) override {
        QFileDialog dialog(parent, title, initialPath);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // The dialog is the proxy's parent and so deletes it; setProxyModel alone is not relied on
        // for that.
        dialog.setProxyModel(new FileDateColumn(&dialog));
        // A cancelled chooser gives nullopt, so a caller never has to tell an empty path from no
        // answer.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    // Returns the position in `buttons` of the one pressed, or -1 when none of them was.
    int Choose(QWidget* parent, const QString& caption, const QString& text,
               const QStringList& buttons) override {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        // Kept in the caller's order, because the platform's style may arrange the buttons
        // differently on screen.
        QList<QAbstractButton*> added;
        for (const QString& label : buttons)
            added.push_back(box.addButton(label, QMessageBox::AcceptRole));
        if (!added.isEmpty()) {
            // The last button answers both Enter and Escape: with "Replace", "Keep" either key
            // gives 1. Callers must therefore put last the answer that may be given without
            // thought.
            box.setDefaultButton(qobject_cast<QPushButton*>(added.constLast()));
            box.setEscapeButton(added.constLast());
        }
        box.exec();
        const qsizetype index = added.indexOf(box.clickedButton());
        return index < 0 ? -1 : static_cast<int>(index);
    }

private:
    // Expects the accept and file modes to be set already; everything here is common to opening
    // and saving.
    static std::optional<QString> Run(QFileDialog& dialog, const FileChoice& choice) {
        dialog.setNameFilters(QtNameFilters(choice.filter).split(QStringLiteral(";;")));
        dialog.setDefaultSuffix(choice.defaultSuffix);
        dialog.setProxyModel(new FileDateColumn(&dialog));
        // Preselects the file as well as its folder, so the user can accept the current name at
        // once.
        if (!choice.initialPath.isEmpty()) dialog.selectFile(choice.initialPath);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

// Created on first use, so a run that always has its own backend never makes it.
RealPrompts& Real() {
    static RealPrompts real;
    return real;
}

// Not owned: a backend must outlive its use here, and nullptr brings the real dialogs back.
PromptBackend* g_backend = nullptr;

PromptBackend& Backend() { return g_backend != nullptr ? *g_backend : Real(); }

}  // namespace

void Prompts::Message(QWidget* parent, const QString& caption, const QString& text,
                      QMessageBox::Icon icon) {
    Backend().Message(parent, caption, text, icon);
}

std::optional<QString> Prompts::OpenFile(QWidget* parent, const FileChoice& choice) {
    return Backend().OpenFile(parent, choice);
}

std::optional<QString> Prompts::SaveFile(QWidget* parent, const FileChoice& choice) {
    return Backend().SaveFile(parent, choice);
}

std::optional<QString> Prompts::Folder(QWidget* parent, const QString& title,
                                       const QString& initialPath) {
    return Backend().Folder(parent, title, initialPath);
}

int Prompts::Choose(QWidget* parent, const QString& caption, const QString& text,
                    const QStringList& buttons) {
    return Backend().Choose(parent, caption, text, buttons);
}

void Prompts::SetBackend(PromptBackend* backend) { g_backend = backend; }

// Turns pairs of name and patterns into Qt's list: "Users|*.user;*.txt|All|*.*||" becomes "Users
// (*.user *.txt);;All (*)".
QString QtNameFilters(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a name at the end without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // An empty name marks the end of the list, as the closing "||" produces.
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one filter by blanks.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file; Qt's "*.*" would want a dot in the name.
        if (patterns == QLatin1String("*.*")) patterns = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace ftpd
