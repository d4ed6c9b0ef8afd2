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

// Prints the warnings among one command's notices. When one of them is an error, the command
// stopped there: throws them all, in order, as a CommandError (exit status 1) whose message
// `summary` is said after them (nothing more when it is empty).
void ReportNotices(const std::vector<ModelNotice>& notices, std::string summary = {});
// The same for a command on a mount point: the editor's messages worded for `subject`, those in
// `hidden` left out.
void ReportMountNotices(const std::vector<ModelNotice>& notices, const MountSubject& subject,
                        const std::vector<VfsMessage>& hidden = {}, std::string summary = {});
// The editor's message as the command line words it for `subject`.
std::string MountMessageText(VfsMessage message, const MountSubject& subject);

}  // namespace ftpd::cli
