#include "texts/ModelTexts.h"

#include <variant>

#include "formats/FileIO.h"
#include "formats/LineList.h"
#include "formats/OpenFolder.h"
#include "formats/WriteTarget.h"
#include "models/OutsideSort.h"
#include "texts/Bytes.h"

namespace ftpd {
namespace {

// The fields of the virtual file system file and of its editor, which words its problems
// in its own way.
bool IsVfsField(Field field) {
    // A field missing from this list gets the wording of the users file, since FormatProblemText
    // then never asks VfsProblemText. A new field of the virtual file system therefore has to be
    // added here.
    switch (field) {
    case Field::MountLine:
    case Field::PhysicalPath:
    case Field::VirtualPath:
    case Field::OwnerUser:
    case Field::OwnerGroup:
    case Field::PermissionDigits:
    case Field::VfsFilePath:
    case Field::VfsUsersFilePath: return true;
    default: return false;
    }
}

// Either byte counts alone, so a lone CR is treated like the LF or CR LF that ends a line.
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

QString SeparatorName(char separator) {
    // A line break is named in words, since the raw byte between quotes would break the message
    // itself.
    if (IsLineBreak(separator)) return ModelTr::tr("a line break");
    // The one quoting of each language: “x” in English, 「x」 in Chinese.
    return ModelTr::tr("“%1”").arg(QLatin1Char(separator));
}

// A name with its control bytes shown as the Unicode control pictures (␉ for a tab), so
// that the message shows where they are without breaking its own lines.
QString VisibleControls(std::string_view value) {
    QString shown;
    std::size_t start = 0;
    // The loop runs one step past the last byte so that the text after the last control byte is
    // added too. For "a", tab, "b": at i = 1 it adds "a" and U+2409 and sets start to 2; at i = 3,
    // the end, it adds "b".
    for (std::size_t i = 0; i <= value.size(); ++i) {
        const bool end = i == value.size();
        const auto byte = end ? 0U : static_cast<unsigned char>(value[i]);
        if (!end && byte >= 0x20 && byte != 0x7F) continue;
        // The whole run between two control bytes is decoded at once, because decoding byte by
        // byte would tear multibyte characters apart.
        shown += FromBytes(value.substr(start, i - start));
        // The pictures for 0x00 to 0x1F follow each other from U+2400, but DEL has its own at
        // U+2421; adding 0x7F to the base would give U+247F, which is no control picture.
        if (!end) shown += QChar(byte == 0x7F ? 0x2421 : 0x2400 + byte);
        start = i + 1;
    }
    return shown;
}

QString ControlName(char c) {
    if (c == '\t') return ModelTr::tr("a tab");
    // The cast keeps a byte above 0x7F from turning negative where char is signed. Two digits
    // padded with zeros make byte 1 read "0x01" and byte 27 "0x1b".
    return ModelTr::tr("the control character %1")
        .arg(QStringLiteral("0x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')));
}

// An empty result means that this kind has no wording of its own here, and FormatProblemText then
// asks UsersProblemText. A case added here must therefore not return empty text by accident.
QString VfsProblemText(const FormatProblem& problem) {
    const QString field = FieldName(problem.field);
    switch (problem.kind) {
    case FormatProblem::Kind::SeparatorInField:
        if (IsLineBreak(problem.separator)) {
            return ModelTr::tr(
                       "The %1 contains a line break, which the virtual file system "
                       "file cannot hold.")
                .arg(field);
        }
        // NUL gets its own sentence because it cannot be shown between quotes like the printable
        // separators below.
        if (problem.separator == '\0') {
            return ModelTr::tr(
                       "The %1 contains a NUL byte, which the virtual file system file "
                       "cannot hold.")
                .arg(field);
        }
        // The three texts go in through one arg call, which fills the markers in a single pass.
        // With chained calls, a value that itself contains "%3" would have the separator put into
        // it.
        return ModelTr::tr(
                   "The %1 “%2” contains “%3”, which separates the fields of the "
                   "virtual file system file; please choose one without it.")
            .arg(field, FromBytes(problem.value), QString(QLatin1Char(problem.separator)));
    case FormatProblem::Kind::TooLong:
        return ModelTr::tr("The %1 is %2 bytes long; at most %3 bytes fit.")
            .arg(field)
            .arg(problem.actual)
            .arg(problem.limit);
    case FormatProblem::Kind::LineTooLong:
        return ModelTr::tr(
                   "The mount line would be %1 bytes long; a line of the virtual file "
                   "system file holds at most %2 bytes. Please choose shorter paths.")
            .arg(problem.actual)
            .arg(problem.limit);
    // These kinds are listed instead of caught by a default, so that the compiler can warn when a
    // new kind is added and nobody has decided on its wording.
    case FormatProblem::Kind::AtInUserName:
    case FormatProblem::Kind::Empty:
    case FormatProblem::Kind::NotANumber:
    case FormatProblem::Kind::ReservedName:
    case FormatProblem::Kind::ControlCharacter:
    case FormatProblem::Kind::BlankAtEnd:
    case FormatProblem::Kind::NotAnAllowedAddress: break;
    }
    return {};
}

// Words the problems of the users and IP allowing files, and also those of virtual file system
// fields for which VfsProblemText returned nothing. The sentences that take the field name as a
// marker must therefore read well with names such as "owner user" too.
QString UsersProblemText(const FormatProblem& problem) {
    const QString field = FieldName(problem.field);
    switch (problem.kind) {
    case FormatProblem::Kind::SeparatorInField:
        if (IsLineBreak(problem.separator)) {
            return ModelTr::tr(
                       "The %1 must not contain a line break: line breaks separate the "
                       "records of the file.")
                .arg(field);
        }
        if (problem.separator == '\0') {
            return ModelTr::tr(
                       "The %1 must not contain a NUL byte: the server reads a line only "
                       "up to it.")
                .arg(field);
        }
        // Line breaks and NUL have returned above, so SeparatorName gives the quoted character
        // here.
        return ModelTr::tr("The %1 must not contain %2: the file uses it to separate its fields.")
            .arg(field, SeparatorName(problem.separator));
    case FormatProblem::Kind::AtInUserName:
        return ModelTr::tr(
            "The user name must not contain “@”: the IP allowing file uses it "
            "to separate the user name from the address.");
    case FormatProblem::Kind::TooLong:
        return ModelTr::tr("The %1 is %2 bytes long; it can hold at most %3 bytes.")
            .arg(field)
            .arg(problem.actual)
            .arg(problem.limit);
    // The whole record is too long, not one field, so the sentence names the parts the user can
    // shorten instead of using the field name.
    case FormatProblem::Kind::LineTooLong:
        return ModelTr::tr(
                   "The user record would be %1 bytes long; a line of the users file "
                   "holds at most %2 bytes. Please shorten the note or the password.")
            .arg(problem.actual)
            .arg(problem.limit);
    // An empty box and a text that is no number need the same correction, so they share one
    // sentence. The upper bound is 2^32 - 1, the largest unsigned 32-bit value.
    case FormatProblem::Kind::Empty:
    case FormatProblem::Kind::NotANumber:
        return ModelTr::tr("Please enter an unsigned integer (0 to 4294967295) for the %1.")
            .arg(field);
    case FormatProblem::Kind::ReservedName:
        return ModelTr::tr(
                   "The %1 “default” is reserved: mount points use it for no owner "
                   "at all. Please choose another name.")
            .arg(field);
    // Here the separator member carries the control character that was found. The value is shown
    // with control pictures, so a name made of "a", tab and "b" reads "a␉b" in the message,
    // followed by "a tab" as the explanation.
    case FormatProblem::Kind::ControlCharacter:
        return ModelTr::tr(
                   "The %1 “%2” holds %3: a name cannot hold a tab or another control "
                   "character.")
            .arg(field, VisibleControls(problem.value), ControlName(problem.separator));
    case FormatProblem::Kind::BlankAtEnd:
        // A group is no login name: it says what the blank does to a group instead.
        if (problem.field == Field::Group) {
            return ModelTr::tr(
                       "The %1 “%2” begins or ends with a blank, which is easily missed and "
                       "makes it another group. Please remove it.")
                .arg(field, FromBytes(problem.value));
        }
        return ModelTr::tr(
                   "The %1 “%2” begins or ends with a blank: the FTP server's login names "
                   "never carry one. Please remove it.")
            .arg(field, FromBytes(problem.value));
    // The value is the address as entered, and no field name is used because the sentence already
    // says what it is about.
    case FormatProblem::Kind::NotAnAllowedAddress:
        return ModelTr::tr(
                   "The address “%1” is neither a dotted IPv4 address (such as "
                   "192.168.1.10) nor its leading part ending with a dot (such as 192.168.1. "
                   "for 192.168.1.*).")
            .arg(FromBytes(problem.value));
    }
    // A kind without a case above still yields the field name, so the message is not blank.
    return field;
}

}  // namespace

QString ErrorCaption() { return ModelTr::tr("ERROR"); }
QString WarningCaption() { return ModelTr::tr("WARNING"); }

QString MessageText(WizardMessage message) {
    // Qt finds a translation by its source text, spaces and punctuation included. Whoever changes
    // one of these sentences has to change its entry in the translation files as well, or the
    // English text appears in every language.
    switch (message) {
    case WizardMessage::RootDirectoryEmpty:
        return ModelTr::tr("the server root directory can not be empty");
    case WizardMessage::RootDirectoryMissing:
        return ModelTr::tr("the server root directory does not exist");
    case WizardMessage::NoUserFileFound:
        return ModelTr::tr(
            "setup can not find *.user in the current working directory , please "
            "browse *.user files if you have some in other directories , "
            "otherwise please enter a new name for your user file (*.user)");
    case WizardMessage::NoAllowFileFound:
        return ModelTr::tr(
            "setup can not find *.allow (IP allowing definition file) in the "
            "current working directory , please browse *.allow files if you have "
            "some in other directories , otherwise please enter a new name for "
            "your user file (*.allow)");
    case WizardMessage::UserListEmpty:
        return ModelTr::tr(
            "your *.user file is empty , you will need to add a new user to your "
            "user file later , otherwise no one can login your FTP server");
    case WizardMessage::AllowListEmpty:
        return ModelTr::tr(
            "your *.allow (IP allowing file) is empty , setup will not save it "
            "for you and the IP checking is disabled");
    }
    return {};
}

QString PassiveRangeText(const PassiveRangeWarning& warning) {
    // Each arg call fills the lowest marker still left, so the order of the calls has to follow
    // the numbering. A range from 50100 to 50000 reads "The first PASV port 50100 is above the
    // last one 50000"; the second sentence starts with the listening port, so that number goes in
    // first.
    switch (warning.kind) {
    case PassiveRangeWarning::Kind::Reversed:
        return ModelTr::tr(
                   "The first PASV port %1 is above the last one %2: the range holds no port.")
            .arg(warning.from)
            .arg(warning.to);
    case PassiveRangeWarning::Kind::HoldsListen:
        return ModelTr::tr(
                   "The listening port %1 lies inside the PASV port range %2 to %3, which the "
                   "server keeps for data connections.")
            .arg(warning.listen)
            .arg(warning.from)
            .arg(warning.to);
    }
    return {};
}

QString VfsMessageText(VfsMessage message) {
    // These are fixed sentences without markers, and they do not say whether they are errors or
    // warnings; RenderNotice takes that from the notice and puts it in the caption.
    switch (message) {
    case VfsMessage::PhysicalPathEmpty: return ModelTr::tr("physical path can not be empty");
    case VfsMessage::PhysicalPathMissing: return ModelTr::tr("physical path does not exist");
    case VfsMessage::VirtualPathEmpty: return ModelTr::tr("virtual path can not be empty");
    case VfsMessage::VirtualPathNotFull:
        return ModelTr::tr("must be a full virtual path , starting from / ( root directory )");
    case VfsMessage::OwnerEmpty: return ModelTr::tr("empty directory owner , using default");
    case VfsMessage::GroupEmpty: return ModelTr::tr("empty directory owner group , using default");
    case VfsMessage::VirtualPathExists:
        return ModelTr::tr(
            "virtual path already exists , please delete that virtual path first "
            ", or use update button to update this virtual path");
    case VfsMessage::RootNotDeletable:
        return ModelTr::tr(
            "please do not delete the virtual path / for FTP server root "
            "directory  , but you can change its physical path or the permissions");
    case VfsMessage::RootNotMovable:
        return ModelTr::tr(
            "please do not change the virtual path / to other virtual paths , but "
            "you can change its physical path to another directory");
    }
    return {};
}

QString FieldName(Field field) {
    // The names are lower case and have no article, because they are put inside sentences such as
    // "The %1 is %2 bytes long". A name used as a label on its own would need a separate text.
    switch (field) {
    case Field::UserName: return ModelTr::tr("user name");
    case Field::Password: return ModelTr::tr("password");
    case Field::Group: return ModelTr::tr("group");
    case Field::Note: return ModelTr::tr("note");
    case Field::Language: return ModelTr::tr("language");
    case Field::Address: return ModelTr::tr("address");
    case Field::UserRecord: return ModelTr::tr("user record");
    case Field::Level: return ModelTr::tr("level");
    case Field::AccountAllowed: return ModelTr::tr("account allowed");
    case Field::IpCheckingDisabled: return ModelTr::tr("IP checking disabled");
    case Field::DownloadLimit: return ModelTr::tr("download limit");
    case Field::UploadLimit: return ModelTr::tr("upload limit");
    case Field::Ratio: return ModelTr::tr("ratio");
    case Field::MaxLogins: return ModelTr::tr("maximum logins");
    case Field::Downloaded: return ModelTr::tr("downloaded");
    case Field::Uploaded: return ModelTr::tr("uploaded");
    case Field::UsersFilePath: return ModelTr::tr("users file path");
    case Field::AllowFilePath: return ModelTr::tr("IP allowing file path");
    case Field::MountLine: return ModelTr::tr("mount line");
    case Field::PhysicalPath: return ModelTr::tr("physical path");
    case Field::VirtualPath: return ModelTr::tr("virtual path");
    case Field::OwnerUser: return ModelTr::tr("owner user");
    case Field::OwnerGroup: return ModelTr::tr("owner group");
    case Field::PermissionDigits: return ModelTr::tr("permission digits");
    case Field::VfsFilePath: return ModelTr::tr("virtual file system file path");
    case Field::VfsUsersFilePath: return ModelTr::tr("users and groups file path");
    }
    return {};
}

QString FormatProblemText(const FormatProblem& problem) {
    // An owner user called "default" shows both steps: the field belongs to the virtual file
    // system, but VfsProblemText has no sentence for ReservedName and returns empty text, so
    // UsersProblemText words it as "The owner user “default” is reserved".
    if (IsVfsField(problem.field)) {
        if (QString text = VfsProblemText(problem); !text.isEmpty()) return text;
    }
    return UsersProblemText(problem);
}

QString FieldProblemWhat(const FieldProblem& problem) {
    // The sentences start in lower case because FieldProblemText may put the name of the box and a
    // colon before them. TooManyCharacters counts characters while PathTooLong counts bytes, so
    // the two must not be merged: a path with accented letters can have fewer characters than
    // bytes.
    switch (problem.kind) {
    case FieldProblem::Kind::TooManyCharacters:
        return ModelTr::tr("enter no more than %1 characters.").arg(problem.limit);
    case FieldProblem::Kind::PathTooLong:
        return ModelTr::tr("enter a path of no more than %1 bytes.").arg(problem.limit);
    case FieldProblem::Kind::NotInRange:
        return ModelTr::tr("enter a number from %1 to %2.").arg(problem.min).arg(problem.max);
    case FieldProblem::Kind::NotAFileName:
        return ModelTr::tr(
            "it names the server's files, so it cannot be empty, “.” or "
            "“..”, nor hold “/”.");
    }
    return {};
}

QString BoxName(const FieldProblem& problem) {
    // The names the checks give their boxes, as their labels show them.
    static const char* const kKnown[] = {
        QT_TRANSLATE_NOOP("ModelTr", "Server name"),
        QT_TRANSLATE_NOOP("ModelTr", "Server port"),
        QT_TRANSLATE_NOOP("ModelTr", "Root directory"),
        QT_TRANSLATE_NOOP("ModelTr", "Max anonymous connections"),
        QT_TRANSLATE_NOOP("ModelTr", "Max normal connections"),
        QT_TRANSLATE_NOOP("ModelTr", "Max connections per same IP"),
        QT_TRANSLATE_NOOP("ModelTr", "First PASV port"),
        QT_TRANSLATE_NOOP("ModelTr", "Last PASV port"),
        QT_TRANSLATE_NOOP("ModelTr", "Seconds of idling"),
        QT_TRANSLATE_NOOP("ModelTr", "Server configuration file"),
        QT_TRANSLATE_NOOP("ModelTr", "Virtual file system configuration file"),
        QT_TRANSLATE_NOOP("ModelTr", "Users and groups configuration file"),
        QT_TRANSLATE_NOOP("ModelTr", "IP allowing definition file"),
    };
    // The asserts tie the first and last names to the constants the checks use. The names between
    // them have to be kept equal by hand; one that differs finds no match below and is shown
    // untranslated.
    static_assert(std::string_view(FieldNames::kServerName) == "Server name");
    static_assert(std::string_view(FieldNames::kAllowFile) == "IP allowing definition file");
    // The table only marks the names for the translation tools; the translation happens here, at
    // the call, so it follows the language in use at that moment.
    for (const char* known : kKnown)
        if (problem.field == known) return ModelTr::tr(known);
    // A name outside the table is still shown, just as the check gave it.
    return FromBytes(problem.field);
}

QString FieldProblemText(const FieldProblem& problem) {
    // A problem without a box name is shown without the "name: " prefix. With "Server port", a
    // minimum of 1 and a maximum of 65535, the full text is "Server port: enter a number from 1 to
    // 65535."
    if (problem.field.empty()) return FieldProblemWhat(problem);
    return ModelTr::tr("%1: %2").arg(BoxName(problem), FieldProblemWhat(problem));
}

namespace {

QString CannotText(FileError::Operation operation, std::string_view path, const QString& reason) {
    // Both sentences are whole texts instead of one with the verb put in, because other languages
    // may order or inflect the words differently. Whatever is not a write is reported as a read.
    const QString text = operation == FileError::Operation::Write
                             ? ModelTr::tr("Cannot write “%1”: %2")
                             : ModelTr::tr("Cannot read “%1”: %2");
    return text.arg(FromBytes(path), reason);
}

}  // namespace

QString FileErrorText(FileError::Operation operation, std::string_view path,
                      std::string_view reason) {
    // The reason goes through FileReasonText so that the file layer's own phrases are translated;
    // CannotText expects a reason that is ready to show.
    return CannotText(operation, path, FileReasonText(reason));
}

QString FileReasonText(std::string_view reason) {
    // The reasons the file layer words itself; the system's own words come as they are.
    static const char* const kKnown[] = {
        QT_TRANSLATE_NOOP("ModelTr", "another program is changing it"),
        QT_TRANSLATE_NOOP("ModelTr",
                          "its folder cannot be written, and the file is replaced "
                          "through a new file made there"),
        QT_TRANSLATE_NOOP("ModelTr", "it is not a regular file"),
        QT_TRANSLATE_NOOP("ModelTr", "another program (process %1) is changing it"),
        QT_TRANSLATE_NOOP("ModelTr", "it is a link owned by %1 in a folder others can change"),
        QT_TRANSLATE_NOOP("ModelTr",
                          "it is a link owned by %1, who owns neither the folder that holds "
                          "it nor the system"),
        QT_TRANSLATE_NOOP("ModelTr",
                          "it holds passwords, and its folder can be changed by other users"),
        QT_TRANSLATE_NOOP("ModelTr", "it changed while it was read, though its lock was held"),
        QT_TRANSLATE_NOOP("ModelTr", "no temporary file to sort its lines in could be made (%1)"),
        QT_TRANSLATE_NOOP("ModelTr",
                          "a temporary file to sort its lines in could not be written (%1)"),
        QT_TRANSLATE_NOOP("ModelTr",
                          "a temporary file its lines were sorted in could not be read (%1)"),
    };
    static_assert(std::string_view(kFileBusyReason) == "another program is changing it");
    static_assert(std::string_view(kNotRegularReason) == "it is not a regular file");
    static_assert(std::string_view(kFileBusyByReason) ==
                  "another program (process %1) is changing it");
    static_assert(std::string_view(kLinkInOpenFolderReason) ==
                  "it is a link owned by %1 in a folder others can change");
    static_assert(std::string_view(kLinkOfStrangerReason) ==
                  "it is a link owned by %1, who owns neither the folder that holds it nor the "
                  "system");
    static_assert(std::string_view(kSecretInOpenFolderReason) ==
                  "it holds passwords, and its folder can be changed by other users");
    static_assert(std::string_view(kFolderNotWritableReason) ==
                  "its folder cannot be written, and the file is replaced through a new file "
                  "made there");
    static_assert(std::string_view(kChangedWhileReadReason) ==
                  "it changed while it was read, though its lock was held");
    static_assert(std::string_view(kSortFileNotMadeReason) ==
                  "no temporary file to sort its lines in could be made (%1)");
    static_assert(std::string_view(kSortFileNotWrittenReason) ==
                  "a temporary file to sort its lines in could not be written (%1)");
    static_assert(std::string_view(kSortFileNotReadReason) ==
                  "a temporary file its lines were sorted in could not be read (%1)");
    for (const char* known : kKnown)
        if (reason == known) return ModelTr::tr(known);
    return FromBytes(reason);
}

QString FileErrorText(const FileError& error) {
    const FileError::Pattern& pattern = error.pattern();
    // With a pattern, the phrase is translated first and its argument filled in afterwards.
    // "another program (process %1) is changing it" is in the table, but the same phrase with 4711
    // already in it would not be found and would stay in English.
    const QString reason = pattern.text.empty()
                               ? FileReasonText(error.reason())
                               : FileReasonText(pattern.text).arg(FromBytes(pattern.argument));
    return CannotText(error.operation(), error.path().string(), reason);
}

QString OpenFolderWarningText(const std::filesystem::path& file) {
    // This only words the warning; whether others can change the folder has to be settled before
    // the call.
    return ModelTr::tr("“%1” is in a folder others can change: another user could replace it.")
        .arg(FromBytes(file.string()));
}

QString LongLineText(const LongLine& line, LongLineUse use) {
    // The first sentence gives the measured facts and is the same for each use. The limit comes
    // from kMaxLineBytes, so the text follows the constant if it changes.
    const QString text = ModelTr::tr(
                             "Line %1 of “%2” is %3 bytes long, more than the %4 "
                             "bytes a line of this file can hold.")
                             .arg(line.lineNumber)
                             .arg(FromBytes(line.file))
                             .arg(line.bytes)
                             .arg(kMaxLineBytes);
    QString then;
    // The second sentence tells the user what happens to the file now. The three uses differ in
    // whether the content was refused, shown or read, but each says that the file stays unchanged
    // until the line is shortened.
    switch (use) {
    case LongLineUse::Refused:
        then = ModelTr::tr(
            "The file is not changed, so that the line is not split. Please "
            "shorten it with a text editor first.");
        break;
    case LongLineUse::ShownInPieces:
        then = ModelTr::tr(
            "It is shown in pieces, and this dialog will not change the file "
            "until the line is shortened with a text editor.");
        break;
    case LongLineUse::ReadInPieces:
        then = ModelTr::tr(
            "It is read in pieces, and the file will not be changed until the "
            "line is shortened with a text editor.");
        break;
    }
    return text + QLatin1Char(' ') + then;
}

QString YesNoText(bool yes) { return yes ? ModelTr::tr("yes") : ModelTr::tr("no"); }

// Kept as a function of its own so that UserManagerMessageText and other callers show the same
// sentence.
QString UserNameEmptyText() { return ModelTr::tr("username is empty , can not proceed"); }

namespace {

QString UserManagerMessageText(UserManagerMessage message) {
    // These messages concern a missing name, not a failed file, so they point to the menu entry
    // where a name can be given and carry no path.
    switch (message) {
    case UserManagerMessage::UserNameEmpty: return UserNameEmptyText();
    case UserManagerMessage::NoUsersFileNamed:
        return ModelTr::tr(
            "No users file is named yet. Please choose File, Save as to name "
            "one.");
    case UserManagerMessage::NoAllowFileNamed:
        return ModelTr::tr(
            "No IP allowing file is named yet. Please choose File, Save as to "
            "name one.");
    }
    return {};
}

// A path that would not fit the path buffers the server reads.
QString PathTooLongText(const PathTooLong& tooLong) {
    return ModelTr::tr("The path “%1” is longer than %2 bytes; please choose a shorter one.")
        .arg(FromBytes(tooLong.path))
        .arg(kMaxPathBytes);
}

// Why a design cannot start from an existing definition file that was read.
QString DesignSourceText(const DesignSourceProblem& problem) {
    using Kind = DesignSourceProblem::Kind;
    const QString file = FromBytes(problem.file);
    switch (problem.kind) {
    case Kind::NoDefinition:
        return ModelTr::tr(
                   "“%1” is not a server definition file: it holds no key of section "
                   "[FTPD].")
            .arg(file);
    case Kind::BadValue:
        return ModelTr::tr(
                   "Line %1 of “%2”: %3=%4 is not a value the wizard writes, so the "
                   "design does not start from this file.")
            .arg(problem.value.lineNumber)
            .arg(file, FromBytes(problem.value.key), FromBytes(problem.value.value));
    }
    return {};
}

}  // namespace

RenderedNotice RenderNotice(const ModelNotice& notice, LongLineUse kept) {
    struct Words {
        const ModelNotice& notice;
        LongLineUse kept;
        QString operator()(VfsMessage message) const { return VfsMessageText(message); }
        QString operator()(UserManagerMessage message) const {
            return UserManagerMessageText(message);
        }
        QString operator()(WizardMessage message) const { return MessageText(message); }
        QString operator()(const FieldProblem& problem) const { return FieldProblemText(problem); }
        QString operator()(const PassiveRangeWarning& warning) const {
            return PassiveRangeText(warning);
        }
        QString operator()(const FormatProblem& problem) const {
            return FormatProblemText(problem);
        }
        QString operator()(const FileError& error) const { return FileErrorText(error); }
        QString operator()(const LongLine& line) const {
            return LongLineText(line, notice.warning() ? kept : LongLineUse::Refused);
        }
        QString operator()(const DesignSourceProblem& problem) const {
            return DesignSourceText(problem);
        }
        QString operator()(const PathTooLong& tooLong) const { return PathTooLongText(tooLong); }
    };
    // The wizard's own notes that a command goes on after have always come without a caption.
    const QString caption = !notice.warning()            ? ErrorCaption()
                            : notice.As<WizardMessage>() ? QString()
                                                         : WarningCaption();
    return {caption, std::visit(Words{notice, kept}, notice.what())};
}

}  // namespace ftpd
