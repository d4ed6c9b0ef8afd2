#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/Catalogue.h"
#include "models/FieldCheck.h"
#include "models/UserManagerModel.h"
#include "models/VfsEditorModel.h"
#include "models/VfsMessage.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {

// A box the dialog would refuse, named by the option that filled it.
std::string OptionProblemText(const FieldProblem& problem, std::string_view option);

// Prints an outcome of the user management dialog's model: an error or a warning on
// standard error. Returns false when the command did not go through.
bool ReportUserManagerOutcome(const UserManagerOutcome& outcome);

// Prints the notices of a virtual file system editor command in order; returns false when
// one of them is an error.
bool ReportVfsNotices(const VfsOutcome& outcome, const std::vector<VfsMessage>& hidden = {});

}  // namespace ftpd::cli
