#pragma once
#include <QString>

#include "models/DesignSource.h"
#include "models/LocateDataFile.h"
#include "models/WizardMessage.h"

namespace ftpd {

// Texts of the string table that more than one dialog shows.
QString MessageText(WizardMessage message);
QString ErrorCaption();    // 116
QString WarningCaption();  // 117
QString FilterText(DataFileKind kind);  // 102, 103, 104
QString DefinitionFilterText();         // 130
QString AboutMenuText();                // 101
// A path that would not fit the path buffers the server reads.
QString PathTooLongText(const QString& path);
// Why a design cannot start from an existing definition file.
QString DesignSourceText(const DesignSourceRefusal& refusal);

}  // namespace ftpd
