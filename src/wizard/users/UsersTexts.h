#pragma once
#include <QCoreApplication>
#include <QString>

#include "formats/FormatLimits.h"
#include "models/UserManagerFiles.h"
#include "models/UserManagerPrompts.h"

namespace ftpd {

// The users module's texts: translation context "users", English source texts exactly as
// shown.
inline QString UsersTr(const char* english) {
    return QCoreApplication::translate("users", english);
}

// What the files cannot hold, in words, naming the field (never quoting a password).
QString FormatProblemText(const FormatProblem& problem);
// A line-list file holding a line the dialog would have to split to write it back.
QString LongLineText(const LongLine& line, bool refused);
// A command that must write a file, while no file is named (after New).
QString NoFileNamedText(UserManagerPrompts::FileKind kind);

}  // namespace ftpd
