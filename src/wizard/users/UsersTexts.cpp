/*
 * Turns problems found in the user data into sentences in the UI language. A FormatProblem first
 * has its field name looked up and then gets the sentence its kind selects; a LongLine becomes a
 * location with two sizes, followed by what it means for the file. A field name the table does not
 * know is still shown, just as it came. Nothing is kept between calls, so the functions can be
 * called in any order.
 */
#include "wizard/users/UsersTexts.h"

#include "formats/LineList.h"
#include "wizard/app/Bytes.h"

namespace ftpd {
namespace {

// The field names the model and the format checks use, in the UI language.
QString FieldName(const std::string& what) {
    // QT_TRANSLATE_NOOP leaves the literal as it is, so the table holds the English names and can
    // be compared with what the model passes.
    static const char* const known[] = {
        QT_TRANSLATE_NOOP("users", "user name"),
        QT_TRANSLATE_NOOP("users", "password"),
        QT_TRANSLATE_NOOP("users", "group"),
        QT_TRANSLATE_NOOP("users", "note"),
        QT_TRANSLATE_NOOP("users", "language"),
        QT_TRANSLATE_NOOP("users", "address"),
        QT_TRANSLATE_NOOP("users", "user record"),
        QT_TRANSLATE_NOOP("users", "download limit"),
        QT_TRANSLATE_NOOP("users", "upload limit"),
        QT_TRANSLATE_NOOP("users", "ratio"),
        QT_TRANSLATE_NOOP("users", "maximum logins"),
        QT_TRANSLATE_NOOP("users", "downloaded"),
        QT_TRANSLATE_NOOP("users", "uploaded"),
        QT_TRANSLATE_NOOP("users", "users file path"),
        QT_TRANSLATE_NOOP("users", "IP allowing file path"),
    };
    // what is a std::string, so this compares characters, not pointers. The match is exact:
    // "Ratio" would not find "ratio".
    for (const char* name : known)
        if (what == name) return UsersTr(name);
    return FromBytes(what);
}

// A line break would be invisible between quotes, so it is named in words. Other characters are
// quoted: ':' gives ":" with its quotes.
QString Separator(char separator) {
    if (separator == '\r' || separator == '\n') return UsersTr("a line break");
    return QStringLiteral("\"%1\"").arg(QLatin1Char(separator));
}

}  // namespace

QString FormatProblemText(const FormatProblem& problem) {
    const QString field = FieldName(problem.what);
    switch (problem.kind) {
    case FormatProblem::Kind::SeparatorInField:
        // Line breaks and NUL come before the general sentence because each breaks the file in its
        // own way and neither can be shown as a character.
        if (problem.separator == '\r' || problem.separator == '\n')
            return UsersTr("The %1 must not contain a line break: line breaks separate the "
                           "records of the file.")
                .arg(field);
        if (problem.separator == '\0')
            return UsersTr("The %1 must not contain a NUL byte: the server reads a line only "
                           "up to it.")
                .arg(field);
        // The two-argument arg() fills both markers in one pass, so a percent sign in the field or
        // separator is not taken for a marker.
        return UsersTr("The %1 must not contain %2: the file uses it to separate its fields.")
            .arg(field, Separator(problem.separator));
    case FormatProblem::Kind::AtInUserName:
        return UsersTr("The user name must not contain \"@\": the IP allowing file uses it to "
                       "separate the user name from the address.");
    case FormatProblem::Kind::TooLong:
        // Each arg() fills the lowest marker left, so the order is field, actual, limit.
        return UsersTr("The %1 is %2 bytes long; it can hold at most %3 bytes.")
            .arg(field)
            .arg(problem.actual)
            .arg(problem.limit);
    case FormatProblem::Kind::LineTooLong:
        return UsersTr("The user record would be %1 bytes long; a line of the users file holds "
                       "at most %2 bytes. Please shorten the note or the password.")
            .arg(problem.actual)
            .arg(problem.limit);
    case FormatProblem::Kind::Empty:
    case FormatProblem::Kind::NotANumber:
        return UsersTr("Please enter an unsigned integer (0 to 4294967295) for the %1.")
            .arg(field);
    case FormatProblem::Kind::ReservedName:
        return UsersTr("The %1 \"default\" is reserved: mount points use it for no owner at "
                       "all. Please choose another name.")
            .arg(field);
    }
    // Reached when kind matches no case above; the reader then sees at least the field name.
    return field;
}

// The first sentence is the same for both uses; refused picks the second: true for a change that
// was not carried out, false for a file that is only being shown.
QString LongLineText(const LongLine& line, bool refused) {
    const QString text =
        UsersTr("Line %1 of \"%2\" is %3 bytes long, more than the %4 bytes a line of this "
                "file can hold.")
            .arg(line.lineNumber)
            .arg(FromBytes(line.file))
            .arg(line.bytes)
            .arg(kMaxLineBytes);
    return text + QLatin1Char(' ') +
           (refused ? UsersTr("The file is not changed, so that the line is not split. Please "
                              "shorten it with a text editor first.")
                    : UsersTr("It is shown in pieces, and this dialog will not change the file "
                              "until the line is shortened with a text editor."));
}

QString NoFileNamedText(UserManagerPrompts::FileKind kind) {
    return kind == UserManagerPrompts::FileKind::Users
               ? UsersTr("No users file is named yet. Please choose File, Save as to name one.")
               : UsersTr("No IP allowing file is named yet. Please choose File, Save as to name "
                         "one.");
}

}  // namespace ftpd
