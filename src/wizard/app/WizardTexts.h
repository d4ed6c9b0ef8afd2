#pragma once
#include <QString>

#include "models/LocateDataFile.h"
#include "texts/ModelTexts.h"  // the words of the models' results, shared with ftpdconf
#include "wizard/app/Prompts.h"

namespace ftpd {

// Texts of the string table that more than one dialog shows.
QString FilterText(DataFileKind kind);  // 102, 103, 104, 130
QString DefinitionFilterText();         // 130
QString AboutMenuText();                // 101
// The chooser of a data file of `kind`: its filter, and its extension added to a name
// typed without one.
FileChoice ChoiceOf(DataFileKind kind, const QString& initialPath);

}  // namespace ftpd
