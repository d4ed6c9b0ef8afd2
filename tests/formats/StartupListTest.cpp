/*
 * Checks the list of start commands: how an entry is built from a definition's path and how it is
 * added to the list file. Each table case gets its own folder, runs the addition twice and
 * compares the file's bytes, so one expectation covers both the first rewrite and the repeat that
 * must change nothing.
 */
#include "formats/StartupList.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "formats/FileError.h"

namespace ftpd {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(StartupEntryFor, TakesThePartAfterTheLastSlash) {
    EXPECT_EQ(StartupEntryFor("/srv/servers/main.ftpd"), "ftpdstart main.ftpd");
    EXPECT_EQ(StartupEntryFor("main.ftpd"), "ftpdstart main.ftpd");
    // Only '/' separates folders; a backslash is an ordinary character of the name and stays in
    // the entry.
    EXPECT_EQ(StartupEntryFor("odd\\name.ftpd"), "ftpdstart odd\\name.ftpd");
}

struct StartupCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* after;
};

TEST(AddStartupEntry, RewritesOnlyWhenTheEntryIsMissing) {
    const StartupCase cases[] = {
        {"no file", nullptr, "ftpdstart main.ftpd\r\n"},
        {"line-list order then the entry", "A\r\nB\r\nC\r\n",
         "A\r\nC\r\nB\r\nftpdstart main.ftpd\r\n"},
        {"empty and repeated lines dropped", "A\n\nB\nA\n", "A\r\nB\r\nftpdstart main.ftpd\r\n"},
        {"present: untouched", "B\n\nftpdstart main.ftpd\nB\nA", "B\n\nftpdstart main.ftpd\nB\nA"},
        {"case matters", "ftpdstart MAIN.ftpd\r\n",
         "ftpdstart MAIN.ftpd\r\nftpdstart main.ftpd\r\n"},
    };
    // A rewrite normalizes the whole file: empty and repeated lines go, line ends become CR LF,
    // and A, B, C comes out as A, C, B with the entry last. When the entry is already present,
    // none of this may happen, which the "untouched" case shows with its blank line, repeated B
    // and bare LF.
    for (const StartupCase& c : cases) {
        TempFolder folder;
        if (c.before) WriteBytes(folder / kStartupListFileName, c.before);
        AddStartupEntry("/srv/servers/main.ftpd", folder / kStartupListFileName);
        AddStartupEntry("/srv/servers/main.ftpd", folder / kStartupListFileName);  // once only
        EXPECT_EQ(ReadBytes(folder / kStartupListFileName), c.after) << c.name;
    }
}

TEST(AddStartupEntry, ListThatCannotBeWrittenRaisesFileError) {
    TempFolder folder;
    // The folder "missing" does not exist, so the list cannot be created there.
    EXPECT_THROW(AddStartupEntry("main.ftpd", folder / "missing" / kStartupListFileName),
                 FileError);
}

}  // namespace
}  // namespace ftpd
