#pragma once
#include <filesystem>
#include <string>

#include "models/ModelOutcome.h"

namespace ftpd {

struct WizardState;

// Fills the design from an existing definition file, so that going through the pages and
// finishing changes only what the administrator changes: every key, the three data files
// it names (their lines loaded, so Finish writes back what they hold), the root directory
// of its "/" mount point, whether the start-up list in `startupListPath` names it, and the
// definition path itself. The pages then keep the named users and allow files instead of
// proposing their own. Refused, with one error notice and the state untouched: a file that
// cannot be read (FileError), a data file that would be rewritten split (LongLine), or a
// definition the wizard would not have written (DesignSourceProblem).
//
// Where the data files are to be taken from: where the definition names them, or, for a
// server folder copied from a template, from the definition's own folder.
enum class DataFilesFrom { Named, DefinitionFolder };
ModelOutcome<> StartDesignFrom(WizardState& state, const std::filesystem::path& definitionFile,
                               const std::filesystem::path& startupListPath,
                               DataFilesFrom from = DataFilesFrom::Named);

// The data file of `named`'s kind in `folder`: the file of the same name there, else the
// one file of its extension there, else the same name there (a file to be made).
std::string DataFileHere(const std::filesystem::path& folder, const std::string& named);

}  // namespace ftpd
