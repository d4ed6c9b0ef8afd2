/*
 * Checks how keys are written into and read from sectioned KEY=value text, and how a server
 * definition is stored in that form. UpdateProfileText works on strings in memory, so its table
 * pins the result byte for byte. The WriteServerDefinition tests go through real files in a
 * TempFolder, and compare them with fixtures or read single keys back with ReadProfileString; when
 * that reader breaks, the number checks fail along with it.
 */
#include "formats/ProfileFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/ServerDefinition.h"

namespace ftpd {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::HasSubstr;
using namespace std::string_literals;

// Fixtures are compared as raw bytes, so a tool that converts their line ends makes the tests
// fail.
const std::filesystem::path kFixtures = std::filesystem::path(FTPD_FIXTURES) / "formats";

struct UpdateCase {
    const char* name;
    // A std::string and not a const char*, because the "odd bytes" case holds a NUL; its literals
    // carry the s suffix so that the text does not end there.
    std::string before;
    std::string after;  // with K=V written into section S
};

TEST(UpdateProfileText, ProfileRules) {
    const UpdateCase cases[] = {
        {"empty text", "", "[S]\r\nK=V\r\n"},
        {"missing section appended, last line not glued", "a=b", "a=b\r\n[S]\r\nK=V\r\n"},
        {"value replaced ignoring case", "[s]\r\nk=old\r\n", "[s]\r\nk=V\r\n"},
        {"blanks around = and LF end kept", "[S]\nK = old \n", "[S]\nK = V\n"},
        {"new key after a last line without end", "[S]\r\nX=1", "[S]\r\nX=1\r\nK=V\r\n"},
        {"new key before blank lines of next section", "[S]\r\nX=1\r\n\r\n[T]\r\n",
         "[S]\r\nX=1\r\nK=V\r\n\r\n[T]\r\n"},
        {"first of two sections", "[S]\r\n[S]\r\nK=2\r\n", "[S]\r\nK=V\r\n[S]\r\nK=2\r\n"},
        {"key of another section untouched", "[T]\r\nK=1\r\n", "[T]\r\nK=1\r\n[S]\r\nK=V\r\n"},
        {"header with blanks", "  [ S ]  \r\nK=1\r\n", "  [ S ]  \r\nK=V\r\n"},
        {"line without = is no key", "[S]\r\nKEY2=1\r\nK\r\n", "[S]\r\nKEY2=1\r\nK\r\nK=V\r\n"},
        {"only the first of two keys", "[S]\r\nK=1\r\nK=2\r\n", "[S]\r\nK=V\r\nK=2\r\n"},
        {"byte-order mark before the header", "\xEF\xBB\xBF[S]\r\nK=1\r\n",
         "\xEF\xBB\xBF[S]\r\nK=V\r\n"},
        {"odd bytes kept", "[S]\r\nx=\xFF\r\0y\r\n\r\n"s, "[S]\r\nx=\xFF\r\0y\r\nK=V\r\n\r\n"s},
        {"empty value replaced", "[S]\r\nK=\r\n", "[S]\r\nK=V\r\n"},
    };
    // Section and key match without regard to case or surrounding blanks, and only the first match
    // changes. A replaced value keeps the line's own end and the blanks around '=', but loses
    // blanks after the value. A new key goes after the section's last non-blank line, ends in CR
    // LF, and first gives an unfinished line before it an end.
    for (const UpdateCase& c : cases)
        EXPECT_EQ(UpdateProfileText(c.before, "S", {{"K", "V"}}), c.after) << c.name;
}

TEST(UpdateProfileText, NewKeysFollowEachOtherInOrder) {
    // B exists and is replaced where it stands; A and C are missing and go to the section's end in
    // the order given. The file therefore reads B, A, C although the caller passed A, B, C.
    EXPECT_EQ(UpdateProfileText("[S]\r\nB=0\r\n[T]\r\n", "S", {{"A", "1"}, {"B", "2"}, {"C", "3"}}),
              "[S]\r\nB=2\r\nA=1\r\nC=3\r\n[T]\r\n");
}

TEST(ReadProfileString, FindsFirstKeyOfFirstSection) {
    const std::string text =
        "[T]\r\nK=t\r\n[s]\r\nx=1\r\n k = spaced value \r\n[S]\r\nK=second\r\n";
    ProfileValue value = ReadProfileString(text, "S", "K");
    EXPECT_TRUE(value.found);
    EXPECT_EQ(value.value, "spaced value");
    EXPECT_EQ(value.lineNumber, 5);
    EXPECT_FALSE(ReadProfileString(text, "S", "missing").found);
    EXPECT_FALSE(ReadProfileString(text, "U", "K").found);
}

DataFilePaths Paths() { return {"/srv/ftp/main.vfs", "/srv/ftp/main.user", "/srv/ftp/main.allow"}; }

TEST(WriteServerDefinition, NewFileHoldsTheKeysInTableOrder) {
    TempFolder folder;
    ServerDefinition definition;
    definition.serverIp = "10.0.0.7";
    WriteServerDefinition(definition, Paths(), folder / "main.ftpd");
    EXPECT_EQ(ReadBytes(folder / "main.ftpd"), ReadBytes(kFixtures / "new.expected.ftpd"));
}

TEST(WriteServerDefinition, ExistingFileKeepsEverythingElse) {
    TempFolder folder;
    WriteBytes(folder / "main.ftpd", ReadBytes(kFixtures / "existing.ftpd"));
    ServerDefinition definition;
    definition.serverIp = "10.0.0.7";
    WriteServerDefinition(definition, Paths(), folder / "main.ftpd");
    EXPECT_EQ(ReadBytes(folder / "main.ftpd"), ReadBytes(kFixtures / "existing.expected.ftpd"));
}

TEST(WriteServerDefinition, NumbersAsSignedDecimalAndTimeoutOff) {
    ServerDefinition definition;
    definition.timeoutEnabled = 0;
    definition.timeoutSeconds = 900;
    definition.useDataPortRange = 0;
    definition.portFrom = 4000;
    // Numbers are written as signed 32-bit values: 4294967295 (2^32 - 1) appears as -1 and
    // 2147483648 (2^31) as -2147483648.
    definition.listenPort = 4294967295u;
    definition.userMax = 2147483648u;
    definition.useAnonymousMax = 0;
    TempFolder folder;
    WriteServerDefinition(definition, Paths(), folder / "d.ftpd");
    const std::string text = ReadBytes(folder / "d.ftpd");
    // With the timeout off, TIMEOUT itself becomes 0 and the 900 is not written. The port range
    // and the anonymous limit differ: their numbers are written even while their switches are 0.
    EXPECT_EQ(ReadProfileString(text, "FTPD", "TIMEOUT").value, "0");
    EXPECT_EQ(ReadProfileString(text, "FTPD", "PORT_FROM").value, "4000");
    EXPECT_EQ(ReadProfileString(text, "FTPD", "LISTEN_PORT").value, "-1");
    EXPECT_EQ(ReadProfileString(text, "FTPD", "USER_MAX").value, "-2147483648");
    EXPECT_EQ(ReadProfileString(text, "FTPD", "ANON_MAX").value, "16");
    EXPECT_EQ(ReadProfileString(text, "FTPD", "USE_ANON_MAX").value, "0");
    // The 0 belongs to the file only; the caller's struct must keep its seconds.
    EXPECT_EQ(definition.timeoutSeconds, 900);
}

TEST(WriteServerDefinition, RefusesLineBreakAndNamesTheFile) {
    TempFolder folder;
    WriteBytes(folder / "d.ftpd", "[FTPD]\r\nSERVER_NAME=old\r\n");
    ServerDefinition definition;
    // A line break inside a value would split the entry, and its second half would be read as a
    // line of its own.
    definition.serverName = "two\nlines";
    try {
        WriteServerDefinition(definition, Paths(), folder / "d.ftpd");
        // Reached only if the write did not throw. FAIL leaves the test function, so the check of
        // the file's bytes is then skipped.
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), HasSubstr((folder / "d.ftpd").string()));
        EXPECT_THAT(error.what(), HasSubstr("SERVER_NAME"));
    }
    // The refusal has to come before the file is touched, so the old bytes must still be there.
    EXPECT_EQ(ReadBytes(folder / "d.ftpd"), "[FTPD]\r\nSERVER_NAME=old\r\n");
}

TEST(WriteServerDefinition, MissingFolderIsAnError) {
    TempFolder folder;
    // The folder "none" is never created, and the writer must report that instead of making it.
    EXPECT_THROW(WriteServerDefinition(ServerDefinition(), Paths(), folder / "none" / "d.ftpd"),
                 FileError);
}

}  // namespace
}  // namespace ftpd
