#pragma once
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

// What a command's mount-point notices are about. The editor's messages name no path (its
// boxes show it); the command line names it, and the command to use where the editor
// names a button.
struct MountSubject {
    std::string physicalPath;
    std::string virtualPath;
    std::string vfsFile;  // empty in a design, whose mount points come from --mount
};

// Prints a dialog model's notice on standard error, as an error or a warning. Returns false
// when it is an error: the command did not go through.
bool ReportNotice(const ModelNotice& notice);
// The notices of one command in order, leaving out the messages in `hidden`; false when one
// of them is an error.
bool ReportNotices(const std::vector<ModelNotice>& notices,
                   const std::vector<VfsMessage>& hidden = {},
                   const MountSubject* subject = nullptr);
// The editor's message as the command line words it for `subject`.
std::string MountMessageText(VfsMessage message, const MountSubject& subject);

}  // namespace ftpd::cli
