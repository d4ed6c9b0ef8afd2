#pragma once
#include <QString>

#include "models/LocateDataFile.h"
#include "texts/ModelTexts.h"  // the words of the models' results, shared with ftpdconf

namespace ftpd {

// Texts of the string table that more than one dialog shows.
QString FilterText(DataFileKind kind);  // 102, 103, 104
QString DefinitionFilterText();         // 130
QString AboutMenuText();                // 101
// A path that would not fit the path buffers the server reads.
QString PathTooLongText(const QString& path);

}  // namespace ftpd
