/*
 * Turns what the dialog models and the file layer report into sentences in the user's language,
 * and prints some of it. The text functions pick a pattern by the kind of problem, translate it
 * with Tr and have Fill insert names and numbers. The broader ones hand file errors, long lines
 * and bad values to the narrower ones, so that these read alike wherever they turn up. The two
 * Report functions at the end add the console: they choose between warning and error and return
 * false once an error was printed. Nothing changeable is kept between calls.
 */
#include "cli/ModelTexts.h"

#include <algorithm>

#include "cli/Catalogue.h"
#include "cli/Console.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"
#include "models/VfsEditorModel.h"

namespace ftpd::cli {
namespace {

// The names the formats and the models give their fields.
std::string FieldName(const std::string& what) {
    // Paired with `english` by position: entry i here is the translation of entry i there, so a
    // name must be added, moved or removed in both tables at once. It is filled on each call, so
    // the words are those Tr gives at that moment.
    const char* const known[] = {
        Tr("user name"),      Tr("password"),        Tr("group"),
        Tr("note"),           Tr("language"),        Tr("address"),
        Tr("user record"),    Tr("download limit"),  Tr("upload limit"),
        Tr("ratio"),          Tr("maximum logins"),  Tr("downloaded"),
        Tr("uploaded"),       Tr("users file path"), Tr("IP allowing file path"),
        Tr("mount line"),     Tr("physical path"),   Tr("virtual path"),
        Tr("owner user"),     Tr("owner group"),     Tr("permission digits"),
        Tr("users and groups file path"),            Tr("virtual file system file path"),
    };
    static const char* const english[] = {
        "user name",      "password",        "group",
        "note",           "language",        "address",
        "user record",    "download limit",  "upload limit",
        "ratio",          "maximum logins",  "downloaded",
        "uploaded",       "users file path", "IP allowing file path",
        "mount line",     "physical path",   "virtual path",
        "owner user",     "owner group",     "permission digits",
        "users and groups file path",        "virtual file system file path",
    };
    // The match is exact and case-sensitive: "password" is found at index 1 and gives known[1],
    // while "Password" would not be found.
    for (std::size_t i = 0; i < std::size(english); ++i)
        if (what == english[i]) return known[i];
    // A name outside the table still reaches the user, untranslated.
    return what;
}

// Line breaks get words because they can't be shown inside quotes; another character is quoted as
// it is, so ':' becomes ":" with its quotes.
std::string SeparatorName(char separator) {
    if (separator == '\r' || separator == '\n') return Tr("a line break");
    return std::string("\"") + separator + "\"";
}

}  // namespace

// The switch has no default, and a value that matches no case falls through to the empty string at
// the end. A new message therefore needs its own case here to be worded.
std::string WizardMessageText(WizardMessage message) {
    switch (message) {
    case WizardMessage::RootDirectoryEmpty:
        return Tr("the server root directory can not be empty");
    case WizardMessage::RootDirectoryMissing:
        return Tr("the server root directory does not exist");
    case WizardMessage::NoUserFileFound:
        return Tr("setup can not find *.user in the current working directory , please browse "
                  "*.user files if you have some in other directories , otherwise please enter "
                  "a new name for your user file (*.user)");
    case WizardMessage::NoAllowFileFound:
        return Tr("setup can not find *.allow (IP allowing definition file) in the current "
                  "working directory , please browse *.allow files if you have some in other "
                  "directories , otherwise please enter a new name for your user file (*.allow)");
    case WizardMessage::UserListEmpty:
        return Tr("your *.user file is empty , you will need to add a new user to your user "
                  "file later , otherwise no one can login your FTP server");
    case WizardMessage::AllowListEmpty:
        return Tr("your *.allow (IP allowing file) is empty , setup will not save it for you "
                  "and the IP checking is disabled");
    case WizardMessage::PortRangeReversed:
        return Tr("The first PASV port is above the last one: the range holds no port.");
    }
    return {};
}

// Gives the words only. Whether a message counts as an error or a warning is not decided here:
// ReportVfsNotices takes that from the notice.
std::string VfsMessageText(VfsMessage message) {
    switch (message) {
    case VfsMessage::PhysicalPathEmpty: return Tr("physical path can not be empty");
    case VfsMessage::PhysicalPathMissing: return Tr("physical path does not exist");
    case VfsMessage::VirtualPathEmpty: return Tr("virtual path can not be empty");
    case VfsMessage::VirtualPathNotFull:
        return Tr("must be a full virtual path , starting from / ( root directory )");
    case VfsMessage::OwnerEmpty: return Tr("empty directory owner , using default");
    case VfsMessage::GroupEmpty: return Tr("empty directory owner group , using default");
    case VfsMessage::VirtualPathExists:
        return Tr("virtual path already exists , please delete that virtual path first , or "
                  "use update button to update this virtual path");
    case VfsMessage::RootNotDeletable:
        return Tr("please do not delete the virtual path / for FTP server root directory  , "
                  "but you can change its physical path or the permissions");
    case VfsMessage::RootNotMovable:
        return Tr("please do not change the virtual path / to other virtual paths , but you "
                  "can change its physical path to another directory");
    }
    return {};
}

// Shared with UserManagerOutcomeText, so that the sentence is kept in one place.
std::string UserNameEmptyText() { return Tr("username is empty , can not proceed"); }

// The kind decides which other members are read: `separator` for SeparatorInField, `actual` and
// `limit` for the two length kinds. `what` must be the English name, since FieldName looks it up
// by that.
std::string FormatProblemText(const FormatProblem& problem) {
    const std::string field = FieldName(problem.what);
    switch (problem.kind) {
    case FormatProblem::Kind::SeparatorInField:
        // Line breaks and NUL are taken out before the general sentence, which would put the raw
        // character between quotes and so break or garble the message.
        if (problem.separator == '\r' || problem.separator == '\n')
            return Fill(Tr("The {0} must not contain a line break: line breaks separate the "
                           "records of the file."),
                        {field});
        if (problem.separator == '\0')
            return Fill(Tr("The {0} must not contain a NUL byte: the server reads a line only "
                           "up to it."),
                        {field});
        // With "group" and ':' this reads: The group must not contain ":": the file uses it to
        // separate its fields.
        return Fill(Tr("The {0} must not contain {1}: the file uses it to separate its fields."),
                    {field, SeparatorName(problem.separator)});
    case FormatProblem::Kind::AtInUserName:
        return Tr("The user name must not contain \"@\": the IP allowing file uses it to "
                  "separate the user name from the address.");
    case FormatProblem::Kind::TooLong:
        // A "password" with actual 40 and limit 32 gives "The password is 40 bytes long; it can
        // hold at most 32 bytes." The counts are bytes, so a text in UTF-8 can reach the limit
        // with fewer characters.
        return Fill(Tr("The {0} is {1} bytes long; it can hold at most {2} bytes."),
                    {field, std::to_string(problem.actual), std::to_string(problem.limit)});
    case FormatProblem::Kind::LineTooLong:
        // Here the limit is that of the whole line, not of one field, so fields that each fit can
        // still end up here together.
        return Fill(Tr("The {0} would be {1} bytes long; a line of its file holds at most {2} "
                       "bytes."),
                    {field, std::to_string(problem.actual), std::to_string(problem.limit)});
    case FormatProblem::Kind::Empty:
        return Fill(Tr("The {0} is empty."), {field});
    case FormatProblem::Kind::NotANumber:
        // The upper bound is 2^32 - 1 and stands in the text itself, not in a value passed to
        // Fill; a change of the accepted range has to change this string too.
        return Fill(Tr("Please enter an unsigned integer (0 to 4294967295) for the {0}."),
                    {field});
    case FormatProblem::Kind::ReservedName:
        return Fill(Tr("The {0} \"default\" is reserved: mount points use it for no owner at "
                       "all. Please choose another name."),
                    {field});
    }
    return field;
}

// `path` and `reason` are only viewed during the call; the result is a string of its own, so the
// caller may pass temporaries.
std::string FileErrorText(FileError::Operation operation, std::string_view path,
                          std::string_view reason) {
    // The reasons the file layer gives in words of its own have a translation; the
    // system's own words are shown as they come.
    static const char* const kReasons[] = {kFileBusyReason, kFolderNotWritableReason,
                                           kNotRegularReason};
    // Starts as the reason itself, so one that matches none of the known texts is kept. The
    // comparison is by content, not by pointer, as `reason` is a string_view.
    std::string shownReason(reason);
    for (const char* known : kReasons)
        if (reason == known) shownReason = Tr(known);
    return Fill(operation == FileError::Operation::Read ? Tr("Cannot read \u201C{0}\u201D: {1}")
                                                        : Tr("Cannot write \u201C{0}\u201D: {1}"),
                {path, shownReason});
}

// The temporary string made from the path lives until the end of the full expression, which is
// long enough for the view handed on.
std::string FileErrorText(const FileError& error) {
    return FileErrorText(error.operation(), error.path().string(), error.reason());
}

// Joins two sentences: the first gives the line, the file and both sizes, the second what this
// means for the file, which depends on `refused`.
std::string LongLineText(const LongLine& line, bool refused) {
    const std::string text =
        Fill(Tr("Line {0} of \"{1}\" is {2} bytes long, more than the {3} bytes a line of this "
                "file can hold."),
             {std::to_string(line.lineNumber), line.file, std::to_string(line.bytes),
              std::to_string(kMaxLineBytes)});
    return text + " " +
           (refused ? Tr("The file is not changed, so that the line is not split. Please "
                         "shorten it with a text editor first.")
                    : Tr("It is read in pieces, and the file will not be changed until the "
                         "line is shortened with a text editor."));
}

// `kind` tells which member is filled, and that member is dereferenced without a test: FileFailed
// needs `fileError`, LongLine needs `longLine` and BadValue needs `value`.
std::string DesignSourceText(const DesignSourceRefusal& refusal) {
    using Kind = DesignSourceRefusal::Kind;
    switch (refusal.kind) {
    case Kind::FileFailed: return FileErrorText(*refusal.fileError);
    // Leaves `refused` at its default of true, as the design does not go on from such a file.
    case Kind::LongLine: return LongLineText(*refusal.longLine);
    case Kind::NoDefinition:
        return Fill(Tr("\"{0}\" is not a server definition file: it holds no key of section "
                       "[FTPD]."),
                    {refusal.file});
    case Kind::BadValue:
        return Fill(Tr("Line {0} of \"{1}\": {2}={3} is not a value the wizard writes, so the "
                       "design does not start from this file."),
                    {std::to_string(refusal.value->lineNumber), refusal.file, refusal.value->key,
                     refusal.value->value});
    }
    return {};
}

// The pieces start in lower case because they follow a colon. For option "--port" and a range of 1
// to 65535, an empty field gives "--port: enter a number from 1 to 65535."; a field "Port" gives
// "--port (Port): enter a number from 1 to 65535."
std::string FieldProblemText(const FieldProblem& problem, std::string_view option) {
    std::string text;
    switch (problem.kind) {
    case FieldProblem::Kind::TooManyCharacters:
        text = Fill(Tr("enter no more than {0} characters."), {std::to_string(problem.limit)});
        break;
    case FieldProblem::Kind::PathTooLong:
        text = Fill(Tr("enter a path of no more than {0} bytes."), {std::to_string(problem.limit)});
        break;
    case FieldProblem::Kind::NotInRange:
        text = Fill(Tr("enter a number from {0} to {1}."),
                    {std::to_string(problem.min), std::to_string(problem.max)});
        break;
    case FieldProblem::Kind::NotAFileName:
        text = Tr("it names the server's files, so it cannot be empty, \".\" or \"..\", nor "
                  "hold \"/\".");
        break;
    }
    // The option fills the box; the box's name says what it is.
    if (problem.field.empty()) return std::string(option) + ": " + text;
    // The box's name is translated at run time, so it has to match the catalogue's source text to
    // come out in the user's language.
    return Fill(Tr("{0} ({1}): {2}"), {option, Tr(problem.field.c_str()), text});
}

// nullopt means there is nothing to tell, which ReportUserManagerOutcome takes as success.
// BadValue, FileFailed and LongLine each need their own member filled, as it is dereferenced here.
std::optional<std::string> UserManagerOutcomeText(const UserManagerOutcome& outcome) {
    using Message = UserManagerOutcome::Message;
    switch (outcome.message) {
    case Message::None: return std::nullopt;
    case Message::UserNameEmpty: return UserNameEmptyText();
    case Message::BadValue: return FormatProblemText(*outcome.problem);
    case Message::FileFailed: return FileErrorText(*outcome.fileError);
    case Message::NoFileNamed: return std::string(Tr("No file is named."));
    // A warning means the file was read all the same, so `refused` is the opposite of `warning`.
    case Message::LongLine: return LongLineText(*outcome.longLine, !outcome.warning);
    }
    return std::nullopt;
}

bool ReportUserManagerOutcome(const UserManagerOutcome& outcome) {
    const auto text = UserManagerOutcomeText(outcome);
    // No text means no complaint: nothing is printed and the command counts as done.
    if (!text) return true;
    if (outcome.warning) {
        PrintWarning(*text);
        return true;
    }
    PrintError(*text);
    return false;
}

// Goes through all notices even after an error, so the user sees them together: a warning, an
// error and a warning print three texts and return false.
bool ReportVfsNotices(const VfsOutcome& outcome, const std::vector<VfsMessage>& hidden) {
    bool ok = true;
    for (const VfsNotice& notice : outcome.notices) {
        std::string text;
        if (notice.message) {
            // A hidden message is skipped before its severity is looked at, so it neither prints
            // nor changes the result, even if it is an error.
            if (std::find(hidden.begin(), hidden.end(), *notice.message) != hidden.end())
                continue;
            text = VfsMessageText(*notice.message);
        } else if (notice.problem) {
            text = FormatProblemText(*notice.problem);
        } else if (notice.file) {
            text = FileErrorText(notice.file->operation, notice.file->path, notice.file->reason);
        } else if (notice.longLine) {
            text = LongLineText(*notice.longLine, notice.longLineRefused);
        }
        // `ok` is only ever set to false, so a later warning can't undo an earlier error.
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
