/*
 * Turns the results of the virtual file system models into sentences for the user. NoticeText()
 * finds the part of a notice that is set and hands it to the function that words it, while
 * NoticeCaption() picks the caption from the severity alone. Raw bytes such as paths pass through
 * FromBytes() before they enter a sentence.
 */
#include "wizard/vfs/VfsTexts.h"

#include "wizard/app/Bytes.h"
#include "wizard/app/FileErrorView.h"
#include "wizard/app/WizardTexts.h"
#include "wizard/users/UsersTexts.h"

namespace ftpd {
namespace {

// The fields the editor names when the file format cannot hold their value.
QString FieldName(const std::string& what) {
    // The English words act as keys and must match exactly. A name that is not listed is still
    // shown, but untranslated, so a rewording where the problem is created has to be repeated
    // here.
    if (what == "physical path") return VfsTr("physical path");
    if (what == "virtual path") return VfsTr("virtual path");
    if (what == "owner user") return VfsTr("owner user");
    if (what == "owner group") return VfsTr("owner group");
    if (what == "mount line") return VfsTr("mount line");
    if (what == "virtual file system file path") return VfsTr("virtual file system file path");
    if (what == "users and groups file path") return VfsTr("users and groups file path");
    return FromBytes(what);
}

QString ProblemText(const FormatProblem& problem) {
    const QString field = FieldName(problem.what);
    switch (problem.kind) {
    case FormatProblem::Kind::SeparatorInField:
        // Line breaks and NUL are handled before the general sentence, because that one prints the
        // separator between quotes, where these characters would not be readable.
        if (problem.separator == '\r' || problem.separator == '\n') {
            return VfsTr("The %1 contains a line break, which the virtual file system file "
                         "cannot hold.")
                .arg(field);
        }
        if (problem.separator == '\0') {
            return VfsTr("The %1 contains a NUL byte, which the virtual file system file "
                         "cannot hold.")
                .arg(field);
        }
        // One arg() call with three strings fills the places in a single pass. A value such as
        // "/a%3|b" therefore keeps its "%3" as typed; chained calls would take it for a
        // placeholder.
        return VfsTr("The %1 \"%2\" contains \"%3\", which separates the fields of the virtual "
                     "file system file; please choose one without it.")
            .arg(field, FromBytes(problem.value), QString(QLatin1Char(problem.separator)));
    case FormatProblem::Kind::TooLong:
        return VfsTr("The %1 is %2 bytes long; at most %3 bytes fit.")
            .arg(field)
            .arg(problem.actual)
            .arg(problem.limit);
    case FormatProblem::Kind::LineTooLong:
        return VfsTr("The mount line would be %1 bytes long; a line of the virtual file system "
                     "file holds at most %2 bytes. Please choose shorter paths.")
            .arg(problem.actual)
            .arg(problem.limit);
    // These kinds have no wording here and fall through to the problem's English text. Naming them
    // instead of using default lets a compiler warn when a new kind is added.
    case FormatProblem::Kind::AtInUserName:
    case FormatProblem::Kind::Empty:
    case FormatProblem::Kind::NotANumber:
    case FormatProblem::Kind::ReservedName:
        break;
    }
    return FromBytes(problem.English());
}

QString FileText(const VfsFileFailure& failure) {
    const QString path = FromBytes(failure.path);
    const QString reason = FileReasonText(failure.reason);
    // Any operation other than Read gets the sentence about writing.
    if (failure.operation == FileError::Operation::Read) {
        return VfsTr("Cannot read \"%1\": %2").arg(path, reason);
    }
    return VfsTr("Cannot write \"%1\": %2").arg(path, reason);
}

}  // namespace

QString VfsMessageText(VfsMessage message) {
    switch (message) {
    case VfsMessage::PhysicalPathEmpty: return VfsTr("physical path can not be empty");
    case VfsMessage::PhysicalPathMissing: return VfsTr("physical path does not exist");
    case VfsMessage::VirtualPathEmpty: return VfsTr("virtual path can not be empty");
    case VfsMessage::VirtualPathNotFull:
        return VfsTr("must be a full virtual path , starting from / ( root directory )");
    case VfsMessage::OwnerEmpty: return VfsTr("empty directory owner , using default");
    case VfsMessage::GroupEmpty: return VfsTr("empty directory owner group , using default");
    case VfsMessage::VirtualPathExists:
        return VfsTr("virtual path already exists , please delete that virtual path first , or "
                     "use update button to update this virtual path");
    case VfsMessage::RootNotDeletable:
        return VfsTr("please do not delete the virtual path / for FTP server root directory  , "
                     "but you can change its physical path or the permissions");
    case VfsMessage::RootNotMovable:
        return VfsTr("please do not change the virtual path / to other virtual paths , but you "
                     "can change its physical path to another directory");
    }
    // Each case above returns, so only a value outside the listed ones ends here, with an empty
    // text.
    return {};
}

QString NoticeText(const VfsNotice& notice) {
    // The order is a precedence: the first part that is set supplies the whole text, and later
    // ones are not appended. A notice with no part set gives an empty string.
    if (notice.message) return VfsMessageText(*notice.message);
    if (notice.problem) return ProblemText(*notice.problem);
    if (notice.file) return FileText(*notice.file);
    // The users editor's words: one message for a line no editor writes back split.
    if (notice.longLine) return LongLineText(*notice.longLine, notice.longLineRefused);
    return {};
}

QString NoticeCaption(const VfsNotice& notice) {
    return notice.isError() ? ErrorCaption() : WarningCaption();
}

}  // namespace ftpd
