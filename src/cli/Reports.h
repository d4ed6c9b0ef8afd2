#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Catalogue.h"
#include "models/FieldCheck.h"
#include "models/ModelNotice.h"
#include "models/VfsMessage.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {

// A box the dialog would refuse, named by the option that filled it.
std::string OptionProblemText(const FieldProblem& problem, std::string_view option);

// Prints a dialog model's notice on standard error, as an error or a warning. Returns false
// when it is an error: the command did not go through.
bool ReportNotice(const ModelNotice& notice);
bool ReportNotice(const std::optional<ModelNotice>& notice);  // true when there is none
// The notices of one command in order, leaving out the messages in `hidden`; false when one
// of them is an error.
bool ReportNotices(const std::vector<ModelNotice>& notices,
                   const std::vector<VfsMessage>& hidden = {});

}  // namespace ftpd::cli
