#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "formats/ServerDefinition.h"

namespace ftpd {

// A key of a definition file whose value the wizard would never write there.
struct DefinitionValueProblem {
    std::string key;
    std::string value;
    int lineNumber = 0;
};

// What an existing definition file holds: each key present sets its field, a key the file
// lacks keeps the default of a new design. TIMEOUT=0 turns the time-out off and keeps the
// default seconds. The root directory is not a key; rootDirectory stays empty here.
struct ReadDefinition {
    ServerDefinition definition;
    DataFilePaths paths;
    std::optional<DefinitionValueProblem> problem;  // set: the other fields are not to be used
    bool anyKey = false;  // false: no key of section "FTPD" at all, so not a definition file
};

// Reads the file whole (a missing file is an error too). Throws FileError naming it.
ReadDefinition ReadServerDefinition(const std::filesystem::path& definitionFilePath);

}  // namespace ftpd
