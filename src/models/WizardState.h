#pragma once
#include <string>

#include "formats/LineList.h"
#include "formats/ServerDefinition.h"

namespace ftpd {

// What the pages and editors share for the whole run. Owned by the application and handed
// to every page and dialog; never reset, so a second design starts from the first one's
// values and a file chosen by an Edit action is the one a later design proposes.
struct WizardState {
    ServerDefinition definition;
    LineList vfsLines;
    LineList userLines;
    LineList allowLines;
    std::string definitionFilePath;
    std::string vfsFilePath;
    std::string userFilePath;
    std::string allowFilePath;
    // The definition file the design was filled from (empty for a new design): the pages
    // then keep the users and allow files it names instead of proposing their own.
    std::string designSource;

    DataFilePaths dataFilePaths() const { return {vfsFilePath, userFilePath, allowFilePath}; }
};

}  // namespace ftpd
