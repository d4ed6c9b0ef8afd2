#pragma once
#include <string>

#include "formats/DefinitionReader.h"

namespace ftpd {

// A definition file that was read, but that a design cannot start from. (One that cannot be
// read, or whose data file holds a line too long, is told as a FileError or a LongLine.)
struct DesignSourceProblem {
    enum class Kind {
        NoDefinition,  // the file holds no key of section "FTPD"
        BadValue,      // `value`: a key the wizard would never have written so
    };
    Kind kind;
    std::string file;  // the definition file
    DefinitionValueProblem value;
};

}  // namespace ftpd
