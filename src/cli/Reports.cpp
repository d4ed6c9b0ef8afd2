/*
 * Words the models' notices for the command line and decides whether they stop the command. Each
 * notice becomes a line with a kind and a text, and the whole list is looked at before anything is
 * printed. One error among them throws a CommandError that carries every line, warnings included,
 * in their order. Otherwise the lines are printed as warnings and the caller goes on.
 */
#include "cli/Reports.h"

#include <algorithm>

#include "cli/Console.h"
#include "cli/Errors.h"

namespace ftpd::cli {

std::string OptionProblemText(const FieldProblem& problem, std::string_view option) {
    const std::string what = Utf8(FieldProblemWhat(problem));
    // Without a field there is no box to name, so the option alone stands before the text.
    if (problem.field.empty()) return std::string(option) + ": " + what;
    // The option fills the box; the box's name says what it is.
    return Fill(Utf8(CliTr::tr("%1 (%2): %3")), {option, Utf8(BoxName(problem)), what});
}

namespace {

using Line = CommandError::Line;

Line LineOf(const ModelNotice& notice, std::string text) {
    // What is not a warning counts as an error, and so stops the command.
    return {notice.warning() ? Line::Warning : Line::Error, std::move(text)};
}

Line LineOf(const ModelNotice& notice) {
    return LineOf(notice, Utf8(RenderNotice(notice, LongLineUse::ReadInPieces).text));
}

void Report(std::vector<Line> lines, std::string summary) {
    const bool stopped = std::any_of(lines.begin(), lines.end(),
                                     [](const Line& line) { return line.kind == Line::Error; });
    // Nothing is printed on this path: the lines travel in the exception and come out ahead of the
    // summary. Without an error the summary is dropped.
    if (stopped) throw CommandError(kExitFailure, std::move(summary), std::move(lines));
    for (const Line& line : lines) PrintWarning(line.text);
}

}  // namespace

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
        // With no file named, the clash is between the mounts given on the command line, so the
        // advice is about --mount and not about the vfs commands.
        if (subject.vfsFile.empty()) {
            return Fill(Utf8(CliTr::tr("virtual path %1 is mounted twice: give each virtual path "
                                       "one --mount")),
                        {path});
        }
        return Fill(Utf8(CliTr::tr("virtual path %1 already exists in %2: delete it first "
                                   "with “ftpdconf vfs delete %1”, or change it with “ftpdconf "
                                   "vfs update %1”")),
                    {path, subject.vfsFile});
    // These keep the general wording below. They are listed instead of left to a default, so that
    // a compiler checking switches can point out a new message.
    case VfsMessage::PhysicalPathEmpty:
    case VfsMessage::VirtualPathEmpty:
    case VfsMessage::RootNotDeletable:
    case VfsMessage::RootNotMovable: break;
    }
    return Utf8(VfsMessageText(message));
}

void ReportNotices(const std::vector<ModelNotice>& notices, std::string summary) {
    if (notices.empty()) return;
    std::vector<Line> lines;
    lines.reserve(notices.size());
    for (const ModelNotice& notice : notices) lines.push_back(LineOf(notice));
    Report(std::move(lines), std::move(summary));
}

void ReportMountNotices(const std::vector<ModelNotice>& notices, const MountSubject& subject,
                        const std::vector<VfsMessage>& hidden, std::string summary) {
    std::vector<Line> lines;
    // Hidden messages are dropped before errors are looked for, so hiding one that is an error
    // also keeps it from stopping the command. Given a warning and a hidden error, the warning is
    // printed and the call returns.
    for (const ModelNotice& notice : notices) {
        const VfsMessage* message = notice.As<VfsMessage>();
        if (!message) {
            // A notice that holds no VfsMessage cannot be hidden and keeps its general text.
            lines.push_back(LineOf(notice));
        } else if (std::find(hidden.begin(), hidden.end(), *message) == hidden.end()) {
            // Only the words change here; the kind still comes from the notice.
            lines.push_back(LineOf(notice, MountMessageText(*message, subject)));
        }
    }
    Report(std::move(lines), std::move(summary));
}

}  // namespace ftpd::cli
