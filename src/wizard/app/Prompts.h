#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace ftpd {

// A file chooser request. `filter` is in the string table's form,
// "user&group file|*.user|All files|*.*||".
struct FileChoice {
    QString filter;
    QString defaultSuffix;  // "user": added to a name typed without an extension
    QString initialPath;
};

// Where message boxes and choosers come from: the real dialogs in the program, a script in
// tests (see tests/wizard/support/ScriptedPrompts.h).
class PromptBackend {
public:
    virtual ~PromptBackend() = default;
    virtual void Message(QWidget* parent, const QString& caption, const QString& text,
                         QMessageBox::Icon icon) = 0;
    // Accepts the name of a file that does not exist yet.
    virtual std::optional<QString> OpenFile(QWidget* parent, const FileChoice& choice) = 0;
    // Asks before replacing an existing file.
    virtual std::optional<QString> SaveFile(QWidget* parent, const FileChoice& choice) = 0;
    virtual std::optional<QString> Folder(QWidget* parent, const QString& title,
                                          const QString& initialPath) = 0;
    // A question answered by one of `buttons`: its index, or -1 when the box is closed.
    virtual int Choose(QWidget* parent, const QString& caption, const QString& text,
                       const QStringList& buttons) = 0;
};

// Every message box and chooser of the wizard goes through these.
class Prompts {
public:
    // A message with one OK button; `caption` may be empty.
    static void Message(QWidget* parent, const QString& caption, const QString& text,
                        QMessageBox::Icon icon = QMessageBox::NoIcon);
    static std::optional<QString> OpenFile(QWidget* parent, const FileChoice& choice);
    static std::optional<QString> SaveFile(QWidget* parent, const FileChoice& choice);
    static std::optional<QString> Folder(QWidget* parent, const QString& title,
                                         const QString& initialPath = {});
    // The last button answers Esc and the close box as well.
    static int Choose(QWidget* parent, const QString& caption, const QString& text,
                      const QStringList& buttons);

    // Replaces the real dialogs (tests); nullptr brings them back. Not owned.
    static void SetBackend(PromptBackend* backend);
};

// "desc|*.a|All files|*.*||" as a Qt name filter list, "desc (*.a);;All files (*)".
QString QtNameFilters(const QString& pipeFilter);

}  // namespace ftpd
