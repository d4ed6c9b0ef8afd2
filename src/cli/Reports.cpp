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

std::string MountMessageText(VfsMessage message, const MountSubject& subject) {
    const std::string& path = subject.virtualPath;
    switch (message) {
    case VfsMessage::PhysicalPathMissing:
        return Fill(Utf8(CliTr::tr("physical path %1 does not exist")), {subject.physicalPath});
    case VfsMessage::VirtualPathNotFull:
        return Fill(Utf8(CliTr::tr("virtual path %1 is not a full virtual path: it must start "
                                   "from / (root directory)")),
                    {path});
    case VfsMessage::OwnerEmpty:
        return Fill(Utf8(CliTr::tr("mount point %1: no owner user given, using default (no "
                                   "owner; name one with --owner)")),
                    {path});
    case VfsMessage::GroupEmpty:
        return Fill(Utf8(CliTr::tr("mount point %1: no owner group given, using default (no "
                                   "group; name one with --group)")),
                    {path});
    case VfsMessage::VirtualPathExists:
        if (subject.vfsFile.empty()) {
            return Fill(Utf8(CliTr::tr("virtual path %1 is mounted twice: give each virtual path "
                                       "one --mount")),
                        {path});
        }
        return Fill(Utf8(CliTr::tr("virtual path %1 already exists in %2: delete it first "
                                   "with “ftpdconf vfs delete %1”, or change it with “ftpdconf "
                                   "vfs update %1”")),
                    {path, subject.vfsFile});
    case VfsMessage::PhysicalPathEmpty:
    case VfsMessage::VirtualPathEmpty:
    case VfsMessage::RootNotDeletable:
    case VfsMessage::RootNotMovable: break;
    }
    return Utf8(VfsMessageText(message));
}

bool ReportNotices(const std::vector<ModelNotice>& notices, const std::vector<VfsMessage>& hidden,
                   const MountSubject* subject) {
    bool ok = true;
    for (const ModelNotice& notice : notices) {
        const VfsMessage* message = notice.As<VfsMessage>();
        if (message && std::find(hidden.begin(), hidden.end(), *message) != hidden.end()) continue;
        if (message && subject) {
            const std::string text = MountMessageText(*message, *subject);
            notice.warning() ? PrintWarning(text) : PrintError(text);
            ok = notice.warning() && ok;
            continue;
        }
        ok = ReportNotice(notice) && ok;
    }
    return ok;
}

}  // namespace ftpd::cli
