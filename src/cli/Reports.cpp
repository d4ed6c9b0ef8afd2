#include "cli/Reports.h"

#include <algorithm>

#include "cli/Console.h"

namespace ftpd::cli {

std::string OptionProblemText(const FieldProblem& problem, std::string_view option) {
    const std::string what = Utf8(FieldProblemWhat(problem));
    if (problem.field.empty()) return std::string(option) + ": " + what;
    // The option fills the box; the box's name says what it is.
    return Fill(Utf8(CliTr::tr("%1 (%2): %3")), {option, Utf8(BoxName(problem)), what});
}

bool ReportNotice(const ModelNotice& notice) {
    const std::string text = Utf8(RenderNotice(notice, LongLineUse::ReadInPieces).text);
    if (notice.warning()) {
        PrintWarning(text);
        return true;
    }
    PrintError(text);
    return false;
}

bool ReportNotice(const std::optional<ModelNotice>& notice) {
    return !notice || ReportNotice(*notice);
}

bool ReportNotices(const std::vector<ModelNotice>& notices, const std::vector<VfsMessage>& hidden) {
    bool ok = true;
    for (const ModelNotice& notice : notices) {
        const VfsMessage* message = notice.As<VfsMessage>();
        if (message && std::find(hidden.begin(), hidden.end(), *message) != hidden.end()) continue;
        ok = ReportNotice(notice) && ok;
    }
    return ok;
}

}  // namespace ftpd::cli
