#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "formats/DefinitionReader.h"
#include "formats/FileError.h"
#include "models/UserManagerFiles.h"

namespace ftpd {

struct WizardState;

// Why a design could not start from a definition file. Nothing of the state was changed.
struct DesignSourceRefusal {
    enum class Kind {
        FileFailed,    // `fileError`: the definition or one of its data files
        BadValue,      // `value`: a key the wizard would never have written so
        NoDefinition,  // the file holds no key of section "FTPD"
        LongLine,      // `longLine`: a data file that would be rewritten split
    };
    Kind kind;
    std::string file;  // the definition file
    std::optional<FileError> fileError;
    std::optional<DefinitionValueProblem> value;
    std::optional<LongLine> longLine;
};

// Fills the design from an existing definition file, so that going through the pages and
// finishing changes only what the administrator changes: every key, the three data files
// it names (their lines loaded, so Finish writes back what they hold), the root directory
// of its "/" mount point, whether the start-up list in `startupListPath` names it, and the
// definition path itself. The pages then keep the named users and allow files instead of
// proposing their own. On refusal the state is untouched.
//
// Where the data files are to be taken from: where the definition names them, or, for a
// server folder copied from a template, from the definition's own folder.
enum class DataFilesFrom { Named, DefinitionFolder };
std::optional<DesignSourceRefusal> StartDesignFrom(
    WizardState& state, const std::filesystem::path& definitionFile,
    const std::filesystem::path& startupListPath, DataFilesFrom from = DataFilesFrom::Named);

// The data file of `named`'s kind in `folder`: the file of the same name there, else the
// one file of its extension there, else the same name there (a file to be made).
std::string DataFileHere(const std::filesystem::path& folder, const std::string& named);

}  // namespace ftpd
