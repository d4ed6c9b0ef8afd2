// The words of the models' results, as the wizard and ftpdconf both show them.
#include "texts/ModelTexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "texts/UiLanguage.h"

namespace ftpd {
namespace {

// Compares the words rendered for the models' results with literal strings, in English and in
// Chinese. One application object is shared by the whole suite: it exists before the first test
// and goes after the last, and the translators are put on it or taken off it. A test therefore
// begins in English, since TearDown takes the translators off after the one before. The problems
// come from a helper with fixed sizes and go either straight to a text function or, wrapped in a
// ModelNotice, through RenderNotice, which adds the caption.
class ModelTexts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication takes argc by reference and goes on using argc and argv as long as it
        // lives. As plain locals they would be gone once this function returned, while the tests
        // still run with the application.
        static int argc = 1;
        static char name[] = "texts_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        // Google Test can set the suite up again in the same process, as with its repeat option;
        // the pointer then gets a new object and must not name the deleted one in between.
        app_ = nullptr;
    }
    // This runs after a failed test too, so a test that stops while Chinese is installed does not
    // hand its language on to the next one.
    void TearDown() override { InstallTranslators(*app_, false); }

    // Static because each test gets a fixture object of its own, while the set-up of the suite
    // runs without one; they can only meet in a static member.
    static QCoreApplication* app_;
};

QCoreApplication* ModelTexts::app_ = nullptr;

// Gives every problem the limit 63 and the actual length 70, whatever its kind. Kinds about a
// length show both numbers, as in "70 bytes long; it can hold at most 63 bytes"; the others, such
// as Empty, show neither. The expected texts depend on these two numbers, so changing them here
// means changing the texts as well.
FormatProblem Problem(FormatProblem::Kind kind, Field field, std::string value = {},
                      char separator = 0) {
    FormatProblem problem{kind, field, std::move(value)};
    problem.separator = separator;
    problem.limit = 63;
    problem.actual = 70;
    return problem;
}

// The users dialog and the virtual file system editor word the same problem each in its
// own way; ftpdconf says what the dialog of the field says.
TEST_F(ModelTexts, EachFieldIsNamedAsItsDialogNamesIt) {
    using Kind = FormatProblem::Kind;
    // The separator chooses the words for the character: a colon or a bar is quoted, CR and LF
    // both become "line break", and 0 becomes "NUL byte". The field chooses the sentence: Group
    // gets "must not contain", OwnerUser gets "which the virtual file system file cannot hold".
    // Only the virtual path's sentence repeats the value, here "/a|b". An empty Ratio gets the
    // same request for a number as a MaxLogins that is not one.
    const struct {
        FormatProblem problem;
        const char* english;
    } cases[] = {
        {Problem(Kind::SeparatorInField, Field::Group, "a:b", ':'),
         "The group must not contain \u201C:\u201D: the file uses it to separate its fields."},
        {Problem(Kind::SeparatorInField, Field::Note, "a\nb", '\n'),
         "The note must not contain a line break: line breaks separate the records of the "
         "file."},
        {Problem(Kind::SeparatorInField, Field::Password, "", '\0'),
         "The password must not contain a NUL byte: the server reads a line only up to it."},
        {Problem(Kind::SeparatorInField, Field::OwnerUser, "a", '\0'),
         "The owner user contains a NUL byte, which the virtual file system file cannot hold."},
        {Problem(Kind::TooLong, Field::Address, "x"),
         "The address is 70 bytes long; it can hold at most 63 bytes."},
        {Problem(Kind::NotANumber, Field::MaxLogins, "x"),
         "Please enter an unsigned integer (0 to 4294967295) for the maximum logins."},
        {Problem(Kind::Empty, Field::Ratio),
         "Please enter an unsigned integer (0 to 4294967295) for the ratio."},
        {Problem(Kind::SeparatorInField, Field::VirtualPath, "/a|b", '|'),
         "The virtual path \u201C/a|b\u201D contains \u201C|\u201D, which separates the fields of "
         "the virtual "
         "file system file; please choose one without it."},
        {Problem(Kind::SeparatorInField, Field::PhysicalPath, "/a\rb", '\r'),
         "The physical path contains a line break, which the virtual file system file cannot "
         "hold."},
        {Problem(Kind::TooLong, Field::OwnerGroup, "x"),
         "The owner group is 70 bytes long; at most 63 bytes fit."},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatProblemText(c.problem).toStdString(), c.english);

    FormatProblem line = Problem(Kind::LineTooLong, Field::UserRecord);
    EXPECT_EQ(FormatProblemText(line).toStdString(),
              "The user record would be 70 bytes long; a line of the users file holds at most 63 "
              "bytes. Please shorten the note or the password.");
    // Only the field changes. Kind, limit and length stay, so the other file name and the other
    // closing advice (shorter paths instead of a shorter note or password) come from the field
    // alone.
    line.field = Field::MountLine;
    EXPECT_EQ(FormatProblemText(line).toStdString(),
              "The mount line would be 70 bytes long; a line of the virtual file system file "
              "holds at most 63 bytes. Please choose shorter paths.");
}

// Every model's notice goes through one renderer: the caption says whether the command
// went on, the text is the one its dialog has always shown.
TEST_F(ModelTexts, EachNoticeHasItsCaptionAndText) {
    const struct {
        ModelNotice notice;
        const char* caption;
        const char* text;
    } cases[] = {
        {ModelNotice::Of(VfsMessage::VirtualPathEmpty), "ERROR", "virtual path can not be empty"},
        {ModelNotice::Of(VfsMessage::GroupEmpty), "WARNING",
         "empty directory owner group , using default"},
        {ModelNotice::Of(UserManagerMessage::UserNameEmpty), "ERROR",
         "username is empty , can not proceed"},
        {ModelNotice::Of(UserManagerMessage::NoUsersFileNamed), "ERROR",
         "No users file is named yet. Please choose File, Save as to name one."},
        {ModelNotice::Of(UserManagerMessage::NoAllowFileNamed), "ERROR",
         "No IP allowing file is named yet. Please choose File, Save as to name one."},
        {ModelNotice::Of(Problem(FormatProblem::Kind::TooLong, Field::OwnerGroup)), "ERROR",
         "The owner group is 70 bytes long; at most 63 bytes fit."},
        {ModelNotice::Of(FileError(FileError::Operation::Read, "/srv/a.user", "Is a directory")),
         "ERROR", "Cannot read \u201C/srv/a.user\u201D: Is a directory"},
        // The wizard's own messages: a root directory keeps the page; the notes a command
        // goes on after have no caption.
        {ModelNotice::Of(WizardMessage::RootDirectoryMissing), "ERROR",
         "the server root directory does not exist"},
        {ModelNotice::Of(WizardMessage::AllowListEmpty), "",
         "your *.allow (IP allowing file) is empty , setup will not save it for you and the "
         "IP checking is disabled"},
        {ModelNotice::Of(FieldProblem{1003, FieldProblem::Kind::NotInRange, 1, 65535, 0,
                                      FieldNames::kServerPort}),
         "ERROR", "Server port: enter a number from 1 to 65535."},
        {ModelNotice::Of(PassiveRangeWarning{PassiveRangeWarning::Kind::Reversed, 5000, 4000, 21}),
         "WARNING",
         "The first PASV port 5000 is above the last one 4000: the range holds no port."},
        {ModelNotice::Of(
             DesignSourceProblem{DesignSourceProblem::Kind::NoDefinition, "/srv/x.ftpd", {}}),
         "ERROR",
         "\u201C/srv/x.ftpd\u201D is not a server definition file: it holds no key of "
         "section [FTPD]."},
        {ModelNotice::Of(DesignSourceProblem{
             DesignSourceProblem::Kind::BadValue, "/srv/x.ftpd", {"IPCHK", "7", 3}}),
         "ERROR",
         "Line 3 of \u201C/srv/x.ftpd\u201D: IPCHK=7 is not a value the wizard writes, so "
         "the design does not start from this file."},
        {ModelNotice::Of(PathTooLong{"/srv/long.user"}), "ERROR",
         "The path \u201C/srv/long.user\u201D is longer than 255 bytes; please choose a shorter "
         "one."},
    };
    for (const auto& c : cases) {
        const RenderedNotice words = RenderNotice(c.notice);
        // Captions repeat from row to row, so a wrong one is reported with the row's text to tell
        // which row it was.
        EXPECT_EQ(words.caption.toStdString(), c.caption) << c.text;
        EXPECT_EQ(words.text.toStdString(), c.text);
    }
}

// One Chinese for each text, whichever program shows it: these had drifted apart.
TEST_F(ModelTexts, ChineseComesFromTheCatalogue) {
    // The English names have to be taken before the translators go in, because FieldName answers
    // in the language of the moment. The loop runs over the numbers from 0 to VfsUsersFilePath; an
    // enumerator placed after that one would not be covered.
    std::vector<QString> english;
    for (int f = 0; f <= static_cast<int>(Field::VfsUsersFilePath); ++f)
        english.push_back(FieldName(static_cast<Field>(f)));

    InstallTranslators(*app_, true);
    EXPECT_EQ(ErrorCaption().toStdString(), "錯誤");
    EXPECT_EQ(FieldName(Field::Address).toStdString(), "IP位址");
    EXPECT_EQ(FieldName(Field::MaxLogins).toStdString(), "最大同時連線數");
    // The reason is passed in as text and stays as it was given; only the sentence around it is
    // Chinese.
    EXPECT_EQ(
        FileErrorText(FileError::Operation::Read, "/srv/a.user", "Permission denied").toStdString(),
        "無法讀取「/srv/a.user」：Permission denied");
    const RenderedNotice failed = RenderNotice(
        ModelNotice::Of(FileError(FileError::Operation::Write, "/srv/a.vfs", "No space")));
    EXPECT_EQ(failed.text.toStdString(), "無法寫入「/srv/a.vfs」：No space");
    EXPECT_EQ(failed.caption.toStdString(), "錯誤");
    EXPECT_EQ(RenderNotice(ModelNotice::Of(VfsMessage::OwnerEmpty)).caption.toStdString(), "警告");
    // Once the welcome screen's own words, now the renderer's.
    EXPECT_EQ(RenderNotice(ModelNotice::Of(PathTooLong{"/srv/a.user"})).text.toStdString(),
              "路徑「/srv/a.user」超過 255 個位元組，請選擇較短的路徑。");
    EXPECT_EQ(MessageText(WizardMessage::RootDirectoryEmpty).toStdString(),
              "伺服器根目錄位置不可為空");
    // The index is the same number the names were collected under. A text with no translation
    // comes back from Qt as its English source, so a Chinese name equal to the English one means
    // that the catalogue lacks it.
    for (std::size_t f = 0; f < english.size(); ++f) {
        const QString name = FieldName(static_cast<Field>(f));
        EXPECT_FALSE(english[f].isEmpty()) << f;
        EXPECT_NE(name, english[f]) << "no Chinese for " << english[f].toStdString();
    }

    // TearDown would take the translators off anyway; doing it here shows that a text asked for
    // afterwards is English again in the same running program.
    InstallTranslators(*app_, false);
    EXPECT_EQ(FieldName(Field::Address).toStdString(), "address");
}

TEST_F(ModelTexts, LongLinesSayWhatHappensToTheFile) {
    const LongLine line{"big.user", 3, 600};
    const std::string head =
        "Line 3 of \u201Cbig.user\u201D is 600 bytes long, more than the 511 bytes a line of this "
        "file "
        "can hold. ";
    EXPECT_EQ(LongLineText(line, LongLineUse::Refused).toStdString(),
              head +
                  "The file is not changed, so that the line is not split. Please shorten it "
                  "with a text editor first.");
    EXPECT_EQ(LongLineText(line, LongLineUse::ShownInPieces).toStdString(),
              head +
                  "It is shown in pieces, and this dialog will not change the file until the "
                  "line is shortened with a text editor.");

    // A long line that stopped the command is worded as refused, whoever shows it; one the
    // command went on with in the reader's own words.
    const RenderedNotice kept =
        RenderNotice(ModelNotice::LongLineKept(line), LongLineUse::ReadInPieces);
    // Compared with the functions and not with literals, since the question here is which caption
    // and which words are chosen. A line that was kept takes the use the caller passed.
    EXPECT_EQ(kept.caption, WarningCaption());
    EXPECT_EQ(kept.text, LongLineText(line, LongLineUse::ReadInPieces));
    const RenderedNotice refused =
        RenderNotice(ModelNotice::LongLineRefused(line), LongLineUse::ReadInPieces);
    // The caller passes ReadInPieces again, yet the words expected are those for Refused: the
    // notice's own outcome goes before the caller's use.
    EXPECT_EQ(refused.caption, ErrorCaption());
    EXPECT_EQ(refused.text, LongLineText(line, LongLineUse::Refused));
}

}  // namespace
}  // namespace ftpd
