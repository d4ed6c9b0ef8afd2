// ftpdconf user import and export: CSV with a header row of the fourteen fields.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CliRunner.h"
#include "cli/Csv.h"

namespace ftpd::test {
namespace {

constexpr const char* kHeader =
    "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,max_logins,"
    "ip_check_disabled,downloaded,uploaded,note,language\r\n";

TEST(Csv, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(cli::CsvRecord({"a", "b c", "x,y", "say \"hi\"", "two\r\nlines", ""}),
              "a,b c,\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\",\r\n");
}

TEST(Csv, ReadsWhatItWritesAndCountsRowsAndLines) {
    const std::string text = cli::CsvRecord({"h1", "h2"}) +
                             cli::CsvRecord({"two\r\nlines", "x,\"y\""}) + "plain,last\n" +
                             "no,end";
    cli::CsvReader reader(text);
    std::vector<cli::CsvRow> rows;
    while (auto row = reader.Next()) rows.push_back(*row);
    EXPECT_EQ(reader.error(), "");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"two\r\nlines", "x,\"y\""}));
    EXPECT_EQ(rows[2].row, 3);
    EXPECT_EQ(rows[2].line, 4);  // the quoted line break pushed it down one line
    EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"no", "end"}));
}

TEST(Csv, SyntaxErrors) {
    for (const char* text : {"a,\"open\r\n", "a,\"x\"y\r\n", "a,b\"c\r\n"}) {
        cli::CsvReader reader(text);
        while (reader.Next()) {}
        EXPECT_NE(reader.error(), "") << text;
        EXPECT_EQ(reader.errorRow(), 1) << text;
    }
}

// Fields whose doubled quotes are undone, several in one record and long enough that the
// room they are undone into has to grow: each keeps its own bytes.
TEST(Csv, ManyQuotedFieldsInOneRecord) {
    std::vector<std::string> fields;
    for (int i = 0; i < 12; ++i)
        fields.push_back(std::string(40u * static_cast<unsigned>(i), 'a') + "\"" +
                         std::to_string(i) + "\",x");
    fields.push_back("plain");
    const std::string text = cli::CsvRecord(fields) + cli::CsvRecord({"next"});
    cli::CsvReader reader(text);
    cli::CsvRowView row;
    ASSERT_TRUE(reader.Next(row));
    EXPECT_EQ(std::vector<std::string>(row.fields.begin(), row.fields.end()), fields);
    ASSERT_TRUE(reader.Next(row));
    EXPECT_EQ(std::vector<std::string>(row.fields.begin(), row.fields.end()),
              std::vector<std::string>{"next"});
    EXPECT_FALSE(reader.Next(row));
    EXPECT_EQ(reader.error(), "");
}

class UserCsv : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("s.user",
                     "alice:2:pw:staff:1:50:0:3:2:0:1200:400:night shift, \"late\":eng\r\n"
                     "bob:9:secret:guests:0:0:0:0:0:1:0:0::\r\n"
                     "bob:1:other:guests:0:0:0:0:0:1:0:0::\r\n"
                     "carol:1\r\n");
    }
    CliFolder folder;
};

TEST_F(UserCsv, ExportLeavesPasswordsOutUnlessAsked) {
    const CliResult plain = folder.Run({"user", "export", "--users-file", "s.user"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    // Sorted as the user box sorts; of two records of a name the first in line-list order
    // (the file's first line, then the others from the last up), as the dialog shows it;
    // the fields a short record lacks as the dialog shows them.
    EXPECT_EQ(plain.out, std::string(kHeader) +
                             "alice,2,,staff,1,50,0,3,2,0,1200,400,\"night shift, \"\"late\"\"\","
                             "eng\r\n"
                             "bob,1,,guests,0,0,0,0,0,1,0,0,,\r\n"
                             "carol,1,,,1,0,0,0,0,0,0,0,,\r\n");

    ASSERT_EQ(
        folder
            .Run({"user", "export", "--users-file", "s.user", "--with-passwords", "-o", "all.csv"})
            .status,
        0);
    EXPECT_NE(folder.Read("all.csv").find("\r\nbob,1,other,"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((folder / "all.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(UserCsv, ImportAddsAndReplacesByTheRulesOfAddUser) {
    folder.Write("in.csv",
                 // Columns in another order; an empty password keeps alice's.
                 "language,note,name,level,password,group,account_allowed,download_limit,"
                 "upload_limit,ratio,max_logins,ip_check_disabled,downloaded,uploaded\r\n"
                 "cht,\"a, b\",alice,guest,,staff,1,0,0,0,0,0,7,8\r\n"
                 "\r\n"
                 ",,dave,normal,pw2,new,0,100,200,0,5,1,0,0\r\n");
    const CliResult result = folder.Run({"user", "import", "in.csv", "--users-file", "s.user"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2 users imported into s.user\n");
    // Each row stored as Add user stores it: the file read as a line list, the old record
    // removed, the new one after the first line, the list written back.
    EXPECT_EQ(folder.Read("s.user"),
              "carol:1\r\n"
              "dave:2:pw2:new:0:100:200:0:5:1:0:0::\r\n"
              "bob:9:secret:guests:0:0:0:0:0:1:0:0::\r\n"
              "bob:1:other:guests:0:0:0:0:0:1:0:0::\r\n"
              "alice:3:pw:staff:1:0:0:0:0:0:7:8:a, b:cht\r\n");
}

// A spreadsheet's columns: any of the fields, in any letter case. A field left out takes
// Add user's value for a new name and keeps the user's own for a name the file has.
TEST_F(UserCsv, ImportTakesTheColumnsASpreadsheetHas) {
    folder.Write("in.csv",
                 " Name ,PASSWORD\r\n"
                 "alice,new\r\n"
                 "dave,pw\r\n"
                 ",\r\n");
    CliResult result = folder.Run({"user", "import", "in.csv", "--users-file", "s.user"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2 users imported into s.user\n");
    EXPECT_EQ(folder.Read("s.user"),
              "carol:1\r\n"
              "dave:4:pw::1:0:0:0:0:0:0:0::default\r\n"
              "bob:9:secret:guests:0:0:0:0:0:1:0:0::\r\n"
              "bob:1:other:guests:0:0:0:0:0:1:0:0::\r\n"
              "alice:2:new:staff:1:50:0:3:2:0:1200:400:night shift, \"late\":eng\r\n");

    // Only the note and the group of alice change; an empty password keeps hers.
    folder.Write("notes.csv", "note,name,Group\r\nday shift,alice,admin\r\n");
    result = folder.Run({"user", "import", "notes.csv", "--users-file", "s.user"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(folder.Read("s.user").find("alice:2:new:admin:1:50:0:3:2:0:1200:400:day shift:eng"),
              std::string::npos)
        << folder.Read("s.user");
}

// A new user without a password only when asked for: no column, or an empty cell.
TEST_F(UserCsv, EmptyPasswordsForNewUsersOnlyWhenAskedFor) {
    const std::string before = folder.Read("s.user");
    folder.Write("in.csv", "name,password,note\r\nann,,a\r\nalice,,kept\r\n");
    CliResult result = folder.Run({"user", "import", "in.csv", "--users-file", "s.user"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the new user ann has no password"), std::string::npos);
    EXPECT_EQ(folder.Read("s.user"), before);

    result = folder.Run(
        {"user", "import", "in.csv", "--users-file", "s.user", "--allow-empty-password"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string after = folder.Read("s.user");
    EXPECT_NE(after.find("ann:4:::1:0:0:0:0:0:0:0:a:default\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("alice:2:pw:staff:"), std::string::npos) << after;

    const CliResult chinese = RunFtpdconf({{"user", "import", "in.csv", "--users-file", "s.user"},
                                           folder.path(),
                                           {},
                                           {{"LANG", "zh_TW.UTF-8"}}});
    EXPECT_EQ(chinese.status, 0) << chinese.err;  // ann exists now
    folder.Write("new.csv", "name\r\nzoe\r\n");
    const CliResult refused = RunFtpdconf({{"user", "import", "new.csv", "--users-file", "s.user"},
                                           folder.path(),
                                           {},
                                           {{"LANG", "zh_TW.UTF-8"}}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--allow-empty-password"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("has no password"), std::string::npos) << refused.err;
}

TEST_F(UserCsv, ExportThenImportChangesNothing) {
    folder.Write("t.user", "alice:2:pw:staff:1:50:0:3:2:0:1200:400:night:eng\r\n");
    const CliResult exported = folder.Run({"user", "export", "--users-file", "t.user"});
    folder.Write("out.csv", exported.out);
    ASSERT_EQ(folder.Run({"user", "import", "out.csv", "--users-file", "t.user"}).status, 0);
    EXPECT_EQ(folder.Read("t.user"), "alice:2:pw:staff:1:50:0:3:2:0:1200:400:night:eng\r\n");
}

// The first bad row stops the import, names its row and line, and nothing is written.
TEST_F(UserCsv, FirstBadRowStopsEverything) {
    const std::string before = folder.Read("s.user");
    const std::string good = "zed,0,pw,g,1,0,0,0,0,0,0,0,,\r\n";
    struct Case {
        std::string csv;
        std::string error;
    };
    const std::vector<Case> cases = {
        {kHeader + good + "x:y,0,,g,1,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): The user name must not contain \u201C:\u201D: the file uses it "
         "to "
         "separate its fields."},
        // The name is checked first: it says which user the rest of the row is about.
        {kHeader + good + "\"multi\r\nline\",7,pw,g,1,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): The user name must not contain a line break: line breaks "
         "separate the records of the file."},
        {kHeader + good + "ann,0,pw,g,1,-5,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): Please enter an unsigned integer (0 to 4294967295) for the "
         "download limit."},
        {kHeader + good + "ann,0,pw,g,yes,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): account_allowed must be 0 or 1, not \u201Cyes\u201D"},
        {kHeader + good + "ann,0,,g\r\n", "in.csv: row 3 (line 3): 4 fields, not 14 as the header"},
        {kHeader + good + ",0,,g,1,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): username is empty , can not proceed"},
        {kHeader + good + "ann,0,pw,g,1,0,0,0,0,0,0,0,\"x\"y,\r\n",
         "in.csv: row 3 (line 3): text follows the closing quote of a field"},
        {"level,password\r\n0,pw\r\n", "in.csv: row 1: the field \u201Cname\u201D is missing"},
        {"name,Level,NAME\r\n" + good,
         "in.csv: row 1: \u201CNAME\u201D is not a field of a user record, or it is named twice"},
        {kHeader + good + "bob ,0,pw,g,1,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): The user name \u201Cbob \u201D begins or ends with a blank: the "
         "FTP server's login names never carry one. Please remove it."},
        {kHeader + good + "ann,0,pw,\"g\tx\",1,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): The group \u201Cg\u2409x\u201D holds a tab: a name cannot hold a "
         "tab or another control character."},
        {kHeader + good + "ann,0,,g,1,0,0,0,0,0,0,0,,\r\n",
         "in.csv: row 3 (line 3): the new user ann has no password; give one in the password "
         "column, or import with --allow-empty-password"},
        {"name\r\nann\r\n",
         "in.csv: row 2 (line 2): the new user ann has no password; give one in the password "
         "column, or import with --allow-empty-password"},
        {"", "in.csv holds no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        folder.Write("in.csv", c.csv);
        const CliResult result = folder.Run({"user", "import", "in.csv", "--users-file", "s.user"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ftpdconf: ERROR: " + c.error + "\n");
        EXPECT_EQ(folder.Read("s.user"), before);
    }
    // No scratch copy is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2);
}

// Rows that stop the import half-way through a long CSV, after many users were taken in
// memory: the users file stays as it was and no scratch copy is left behind.
TEST_F(UserCsv, ABadRowAmongManyWritesNothing) {
    const std::string before = folder.Read("s.user");
    const auto row = [](const std::string& name) {
        return name + ",2,pw,g,1,0,0,0,0,0,0,0,note,eng\r\n";
    };
    std::string first;
    std::string last;
    for (int i = 0; i < 1500; ++i) first += row("a" + std::to_string(i));
    for (int i = 0; i < 1500; ++i) last += row("b" + std::to_string(i));
    struct Case {
        std::string bad;
        std::string error;
    };
    const std::vector<Case> cases = {
        {row("a7"), "row 1502 (line 1502): the user a7 is named again (first in row 9)"},
        // alice is in the file: its first row replaced her record, the second is refused.
        {row("alice") + row("alice"),
         "row 1503 (line 1503): the user alice is named again (first in row 1502)"},
        {"long,2,pw,g,1,0,0,0,0,0,0,0," + std::string(500, 'n') + ",eng\r\n",
         "row 1502 (line 1502): The user record would be 532 bytes long; a line of the users "
         "file holds at most 511 bytes."},
        {"wide,2,pw," + std::string(64, 'g') + ",1,0,0,0,0,0,0,0,,eng\r\n",
         "row 1502 (line 1502): The group is 64 bytes long; it can hold at most 63 bytes."},
        {"x@y,2,pw,g,1,0,0,0,0,0,0,0,,eng\r\n", "row 1502 (line 1502): The user name must not"},
        {"ann,2,pw,g,1,0,0,0,0,0,0,0,,fra\r\n",
         "row 1502 (line 1502): language \u201Cfra\u201D is not default"},
        // Found at the end of the text, which the open field took in.
        {"\"open,2\r\n", "row 1502 (line 3003): a quoted field is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        folder.Write("in.csv", kHeader + first + c.bad + last);
        const CliResult result = folder.Run({"user", "import", "in.csv", "--users-file", "s.user"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("ftpdconf: ERROR: in.csv: " + c.error), std::string::npos)
            << result.err;
        EXPECT_EQ(folder.Read("s.user"), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

TEST_F(UserCsv, ImportFromStandardInput) {
    const CliResult result =
        RunFtpdconf({{"user", "import", "-", "--users-file", "new.user"},
                     folder.path(),
                     std::string(kHeader) + "ann,3,pw,g,1,0,0,0,0,0,0,0,,default\r\n",
                     {}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("new.user"), "ann:3:pw:g:1:0:0:0:0:0:0:0::default\r\n");
}

// What a spreadsheet writes: a byte-order mark before the header. A name given twice would
// replace itself and report one user too many; a dry run checks every row, writes nothing.
TEST_F(UserCsv, ByteOrderMarkDuplicateNamesAndDryRun) {
    const std::string before = folder.Read("s.user");
    const std::string rows =
        "ann,3,pw,g,1,0,0,0,0,0,0,0,,default\r\n"
        "ben,3,pw,g,1,0,0,0,0,0,0,0,,default\r\n";
    folder.Write("bom.csv", "\xEF\xBB\xBF" + std::string(kHeader) + rows);
    CliResult result =
        folder.Run({"user", "import", "bom.csv", "--users-file", "s.user", "--dry-run"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "2 users would be imported into s.user; nothing was written "
              "(--dry-run)\n");
    EXPECT_EQ(folder.Read("s.user"), before);

    folder.Write("twice.csv", std::string(kHeader) + rows + "\r\n" +
                                  "ann,1,other,g,1,0,0,0,0,0,0,0,,default\r\n");
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> args = {"user", "import", "twice.csv", "--users-file", "s.user"};
        if (dryRun) args.push_back("--dry-run");
        result = RunFtpdconf({args, folder.path(), {}, {}});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("twice.csv: row 5 (line 5): the user ann is named again "
                                  "(first in row 2); nothing was written"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(folder.Read("s.user"), before);
    }

    result = folder.Run({"user", "import", "bom.csv", "--users-file", "s.user"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2 users imported into s.user\n");
    EXPECT_NE(folder.Read("s.user").find("ann:3:pw:g:"), std::string::npos);
}

}  // namespace
}  // namespace ftpd::test
