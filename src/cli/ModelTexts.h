#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/FileError.h"
#include "formats/FormatLimits.h"
#include "models/DesignSource.h"
#include "models/FieldCheck.h"
#include "models/UserManagerFiles.h"
#include "models/UserManagerModel.h"
#include "models/VfsEditorModel.h"
#include "models/VfsMessage.h"
#include "models/WizardMessage.h"

namespace ftpd::cli {

// What the dialog models report, in the words the dialogs use, in the user's language.
std::string WizardMessageText(WizardMessage message);
std::string VfsMessageText(VfsMessage message);
std::string UserNameEmptyText();  // string 139
std::string FormatProblemText(const FormatProblem& problem);
std::string FileErrorText(const FileError& error);
std::string FileErrorText(FileError::Operation operation, std::string_view path,
                          std::string_view reason);
// `refused`: the command stopped; otherwise the file was read and will not be changed.
std::string LongLineText(const LongLine& line, bool refused = true);
// A box the dialog would refuse, named by the option that filled it.
std::string FieldProblemText(const FieldProblem& problem, std::string_view option);

// Why a design cannot start from an existing definition file.
std::string DesignSourceText(const DesignSourceRefusal& refusal);

// The text of an outcome of the user management dialog's model; nullopt when it has none.
std::optional<std::string> UserManagerOutcomeText(const UserManagerOutcome& outcome);

// Prints an outcome of the user management dialog's model: an error or a warning on
// standard error. Returns false when the command did not go through.
bool ReportUserManagerOutcome(const UserManagerOutcome& outcome);

// Prints the notices of a virtual file system editor command in order; returns false when
// one of them is an error.
bool ReportVfsNotices(const VfsOutcome& outcome, const std::vector<VfsMessage>& hidden = {});

}  // namespace ftpd::cli
