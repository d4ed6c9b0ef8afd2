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

bool ReportUserManagerOutcome(const UserManagerOutcome& outcome) {
    if (outcome.message == UserManagerOutcome::Message::None) return true;
    const std::string text = Utf8(UserManagerOutcomeText(outcome, LongLineUse::ReadInPieces));
    if (outcome.warning) {
        PrintWarning(text);
        return true;
    }
    PrintError(text);
    return false;
}

bool ReportVfsNotices(const VfsOutcome& outcome, const std::vector<VfsMessage>& hidden) {
    bool ok = true;
    for (const VfsNotice& notice : outcome.notices) {
        if (notice.message &&
            std::find(hidden.begin(), hidden.end(), *notice.message) != hidden.end())
            continue;
        const std::string text = Utf8(NoticeText(notice, LongLineUse::ReadInPieces));
        if (notice.isError()) {
            PrintError(text);
            ok = false;
        } else {
            PrintWarning(text);
        }
    }
    return ok;
}

}  // namespace ftpd::cli
