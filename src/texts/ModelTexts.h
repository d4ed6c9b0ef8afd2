#pragma once
#include <QCoreApplication>
#include <QString>
#include <filesystem>
#include <string_view>

#include "formats/FileError.h"
#include "formats/FormatLimits.h"
#include "formats/PassiveRange.h"
#include "models/DesignSourceProblem.h"
#include "models/FieldCheck.h"
#include "models/ModelNotice.h"
#include "models/VfsMessage.h"
#include "models/WizardMessage.h"

namespace ftpd {

// What the dialog models report, in words, in the UI language: one renderer per kind of
// result, used by the wizard's dialogs and by ftpdconf alike. Translation context ModelTr,
// the English text as source.
struct ModelTr {
    Q_DECLARE_TR_FUNCTIONS(ModelTr)
};

QString ErrorCaption();    // 116
QString WarningCaption();  // 117

QString MessageText(WizardMessage message);
QString VfsMessageText(VfsMessage message);
// The page's warning about the passive range, which `design` and `check` say alike.
QString PassiveRangeText(const PassiveRangeWarning& warning);
QString FieldName(Field field);
// What a file cannot hold, naming the field (never quoting a password).
QString FormatProblemText(const FormatProblem& problem);
// The sentence for a box that cannot be taken: the box's name, then what it takes
// ("Server port: enter a number from 1 to 65535."); BoxName and FieldProblemWhat are its
// two halves.
QString FieldProblemText(const FieldProblem& problem);
QString BoxName(const FieldProblem& problem);
QString FieldProblemWhat(const FieldProblem& problem);
// "Cannot write "/srv/a.user": No space left on device".
QString FileErrorText(FileError::Operation operation, std::string_view path,
                      std::string_view reason);
QString FileErrorText(const FileError& error);
// Said once for a file written, as root, into a folder other users can change.
QString OpenFolderWarningText(const std::filesystem::path& file);
// The reason of a file error, where the file layer worded it itself.
QString FileReasonText(std::string_view reason);

// A line-list file holding a line that would be split if it were written back.
enum class LongLineUse {
    Refused,        // the command stopped
    ShownInPieces,  // a dialog shows it and will not change the file
    ReadInPieces,   // a command read it and will not change the file
};
QString LongLineText(const LongLine& line, LongLineUse use);

// "yes" or "no", as lists and ftpdconf's listings show a switch.
QString YesNoText(bool yes);

QString UserNameEmptyText();  // 139

// A dialog model's notice as its message box shows it; ftpdconf prints the same words.
struct RenderedNotice {
    QString caption;  // ERROR, or WARNING when the command went on
    QString text;
};
// `kept` words a long line the command went on with: a dialog shows it in pieces, ftpdconf
// reads it in pieces. A long line that stopped the command is worded as refused.
RenderedNotice RenderNotice(const ModelNotice& notice,
                            LongLineUse kept = LongLineUse::ShownInPieces);

}  // namespace ftpd
