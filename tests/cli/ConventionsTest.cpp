// What every command shares: help, version, exit statuses, errors on standard error, the
// language chosen from the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CliRunner.h"
#include "cli/Language.h"

namespace ftpd::test {
namespace {

// The list of command paths is kept by hand, so a command gets this check once its path is added
// there. The empty path stands for the program itself.
TEST(Conventions, VersionAndHelpOfEveryCommand) {
    CliFolder folder;
    const CliResult version = folder.Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // FTPD_TEST_VERSION has to expand to a string literal, because it is joined to its neighbours
    // at compile time. The whole output is compared, so an extra line would fail.
    EXPECT_EQ(version.out, "ftpdconf " FTPD_TEST_VERSION "\n");

    const std::vector<std::vector<std::string>> commands = {
        {},
        {"design"},
        {"check"},
        {"user"},
        {"user", "add"},
        {"user", "update"},
        {"user", "delete"},
        {"user", "show"},
        {"user", "list"},
        {"user", "import"},
        {"user", "export"},
        {"allow"},
        {"allow", "add"},
        {"allow", "delete"},
        {"allow", "list"},
        {"vfs"},
        {"vfs", "add"},
        {"vfs", "update"},
        {"vfs", "delete"},
        {"vfs", "list"},
        {"vfs", "access"},
    };
    // Each path is taken by copy because --help is appended to it: {"user", "add"} runs as "user
    // add --help", and the empty path as plain "--help".
    for (auto args : commands) {
        args.push_back("--help");
        // The two empty braces are the input and the environment. With nothing added to the clean
        // locale the texts come out in English, which the search for "Usage:" relies on.
        const CliResult help = RunFtpdconf({args, folder.path(), {}, {}});
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Usage: ftpdconf"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
}

// Status 2 tells a misuse from status 1, a command that was understood but failed. Standard output
// stays empty, so a script reading it does not take an error for data.
TEST(Conventions, UsageErrorsExitWithTwoOnStandardError) {
    CliFolder folder;
    // The cases lean on their surroundings: the folder must stay empty, or "vfs list" could find a
    // *.vfs file, and the input must be a pipe, or "user add" could ask for the password. The file
    // a.ftpd does not exist either, yet the unknown option still decides the status.
    const std::vector<std::vector<std::string>> misuses = {
        {},                                                  // no command
        {"frobnicate"},                                      // unknown command
        {"check"},                                           // missing file
        {"check", "a.ftpd", "--bogus"},                      // unknown option
        {"user"},                                            // missing subcommand
        {"user", "add", "alice", "--users-file", "a.user"},  // no password given, no terminal
        {"vfs", "list"},                                     // no *.vfs in the folder
        {"user", "add", "a", "--password-stdin", "--no-password"},  // excluded together
    };
    for (const auto& args : misuses) {
        const CliResult result = RunFtpdconf({args, folder.path(), {}, {}});
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // The wording differs from case to case, so the program's name at the start of a message
        // is all that is looked for here.
        EXPECT_NE(result.err.find("ftpdconf: "), std::string::npos) << result.err;
    }
}

// A mistyped command or option is answered with the nearest one; a word near to nothing
// keeps the parser's own message.
TEST(Conventions, AMistypedWordSuggestsTheNearestOne) {
    CliFolder folder;
    struct Case {
        std::vector<std::string> args;
        // The message alone; the loop puts the program's name before it and the hint about --help
        // after it.
        std::string said;
    };
    // The message names the level at which the word failed: "lsit" is measured against the
    // subcommands of "ftpdconf user", not those of ftpdconf. A value joined by "=" is left out of
    // the quotes, so --root-directroy=/srv is reported as --root-directroy.
    const std::vector<Case> cases = {
        {{"usr", "list"}, "\u201Cusr\u201D is not a command of ftpdconf: did you mean \u201Cuser\u201D?"},
        {{"user", "lsit"},
         "\u201Clsit\u201D is not a command of ftpdconf user: did you mean \u201Clist\u201D?"},
        {{"vfs", "acess", "alice", "/"},
         "\u201Cacess\u201D is not a command of ftpdconf vfs: did you mean \u201Caccess\u201D?"},
        {{"design", "--lisen-port", "21"},
         "\u201C--lisen-port\u201D is not an option of ftpdconf design: did you mean "
         "\u201C--listen-port\u201D?"},
        {{"design", "--root-directroy=/srv"},
         "\u201C--root-directroy\u201D is not an option of ftpdconf design: did you mean "
         "\u201C--root-directory\u201D?"},
        {{"user", "list", "--jsno"},
         "\u201C--jsno\u201D is not an option of ftpdconf user list: did you mean "
         "\u201C--json\u201D?"},
        {{"frobnicate"}, "A subcommand is required"},
        {{"check", "a.ftpd", "--bogus"}, "The following argument was not expected: --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = RunFtpdconf({c.args, folder.path(), {}, {}});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
                  "ftpdconf: " + c.said + "\nRun with --help for more information.\n");
    }
    // Both the suggestion and the hint line are translated, while the typed word and the suggested
    // command keep their spelling.
    EXPECT_EQ(folder.RunIn({{"LANG", "zh_TW.UTF-8"}}, {"usr"}).err,
              "ftpdconf: 「usr」不是 ftpdconf 的指令：您是指「user」嗎？\n"
              "請加上 --help 查看說明。\n");
}

TEST(Conventions, FailuresExitWithOneAndNameTheFile) {
    CliFolder folder;
    // The file exists and holds a record for alice, so the update gets as far as looking up bob
    // and fails there.
    folder.Write("a.user", "alice:4::staff:1:0:0:0:0:0:0:0::default\r\n");
    const CliResult result =
        folder.Run({"user", "update", "bob", "--note", "x", "--users-file", "a.user"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "ftpdconf: ERROR: there is no user bob in a.user\n");
}

TEST(Conventions, OutputThatCannotBeWrittenIsAFailure) {
    // A listing or an export saved on a full disk must not exit 0 with half of it lost;
    // help and the version, printed by the option parser, and the JSON summary printed after
    // a change, are checked alike.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CliFolder folder;
    // The three files agree with each other: alice, whom the commands below name, has a user
    // record, an allowed address and a mount.
    folder.Write("s.user", "alice:4::staff:1:0:0:0:0:0:0:0::default\r\n");
    folder.Write("s.allow", "alice@10.0.0.1\r\n");
    folder.Write("s.vfs", "/srv|/|alice|staff|755|r\r\n");
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"vfs", "--help"},
        {"user", "list", "--users-file", "s.user"},
        {"user", "export", "--users-file", "s.user"},
        {"user", "show", "alice", "--users-file", "s.user", "--allow-file", "s.allow", "--json"},
        {"allow", "list", "alice", "--users-file", "s.user", "--allow-file", "s.allow"},
        {"vfs", "list", "--vfs-file", "s.vfs", "--users-file", "s.user"},
        // The summary of a changing command, printed after the command went through.
        {"--json", "--check", "user", "update", "alice", "--note", "x", "--users-file", "s.user"},
        {"--json", "allow", "add", "alice", "10.0.0.2", "--users-file", "s.user", "--allow-file",
         "s.allow"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(testing::PrintToString(args));
        CliRun run{args, folder.path(), {}, {}};
        // To a pipe the output is whole; to /dev/full every write fails with ENOSPC.
        const CliResult piped = RunFtpdconf(run);
        // The run to a pipe comes first to show that the command succeeds and prints something;
        // without that, the failure below would prove nothing about the output.
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_NE(piped.out, "");
        const CliResult full = RunFtpdconfUnder({"sh", "-c", "exec \"$@\" > /dev/full", "sh"}, run);
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err,
                  "ftpdconf: ERROR: cannot write to standard output: No space left on device\n");
    }
    // In Chinese too.
    CliRun chinese{{"vfs", "list", "--vfs-file", "s.vfs", "--users-file", "s.user"},
                   folder.path(),
                   {},
                   {{"LANG", "zh_TW.UTF-8"}}};
    const CliResult full = RunFtpdconfUnder({"sh", "-c", "exec \"$@\" > /dev/full", "sh"}, chinese);
    EXPECT_EQ(full.status, 1);
    // The sentence is translated, but the system's reason after it is expected in English.
    EXPECT_EQ(full.err, "ftpdconf: 錯誤: 無法寫入標準輸出：No space left on device\n");
}

TEST(Conventions, ChineseWhereTheLocaleAsksForIt) {
    CliFolder folder;
    struct Case {
        std::map<std::string, std::string> env;
        bool chinese;
    };
    // LC_MESSAGES outranks LANG, and outside the C locale LANGUAGE outranks both. LANGUAGE is a
    // list in order of preference: "en:zh_TW" gives English even with LANG=zh_TW.UTF-8, because en
    // comes first, while "zh-Hant:en" gives Chinese over an English LANG.
    const std::vector<Case> cases = {
        {{{"LANG", "zh_TW.UTF-8"}}, true},
        {{{"LANG", "zh_HK.UTF-8"}}, true},
        {{{"LC_ALL", "zh_MO.UTF-8"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, true},
        {{{"LANG", "zh_CN.UTF-8"}}, false},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh-Hant:en"}}, true},
        {{{"LANG", "zh_TW.UTF-8"}, {"LANGUAGE", "en:zh_TW"}}, false},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "zh_TW"}}, false},  // the C locale ignores LANGUAGE
    };
    for (const Case& c : cases) {
        // A design without a root directory fails with a translated message and needs no file
        // prepared. The status is 1 in either language.
        const CliResult result = folder.RunIn(c.env, {"design"});
        SCOPED_TRACE(testing::PrintToString(c.env));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  c.chinese ? "ftpdconf: 錯誤: 伺服器根目錄位置不可為空\n"
                            : "ftpdconf: ERROR: the server root directory can not be empty\n");
    }
}

// ftpdconf speaks with the dialogs' words: the same field names and file messages as the
// wizard, in both languages, and its own texts from its own catalogue.
TEST(Conventions, ChineseWordsAreTheDialogs) {
    CliFolder folder;
    folder.Write("s.user", "alice:4::staff:1:0:0:0:0:0:0:0::default\r\n");
    folder.Write("s.allow", "");
    const std::map<std::string, std::string> chinese = {{"LANG", "zh_TW.UTF-8"}};
    // Gives back standard error alone; the exit statuses of these failures are not looked at here.
    const auto err = [&](std::initializer_list<std::string> args) {
        return folder.RunIn(chinese, args).err;
    };
    EXPECT_EQ(err({"allow", "add", "alice", "1.2@3", "--users-file", "s.user", "--allow-file",
                   "s.allow"}),
              "ftpdconf: 錯誤: IP位址不可包含 「@」：檔案以它分隔欄位。\n");
    EXPECT_EQ(
        err({"user", "add", "bob", "--no-password", "--max-logins", "x", "--users-file", "s.user"}),
        "ftpdconf: 錯誤: 請為最大同時連線數輸入一個不帶正負號的整數 (0 到 4294967295)。\n");
    EXPECT_EQ(err({"user", "update", "bob", "--note", "x", "--users-file", "s.user"}),
              "ftpdconf: 錯誤: s.user 中沒有使用者 bob\n");
    // A directory under the file's name can be found but not read as a file, even by root, whom a
    // permission bit would not stop.
    std::filesystem::create_directory(folder.path() / "dir.user");
    // The beginning of the message is enough here, since the system's own reason follows the
    // colon.
    EXPECT_NE(err({"user", "list", "--users-file", "dir.user"}).find("無法讀取「dir.user」："),
              std::string::npos);
    EXPECT_NE(folder.RunIn({{"LANG", "en_US.UTF-8"}}, {"user", "list", "--users-file", "dir.user"})
                  .err.find("Cannot read \u201Cdir.user\u201D: "),
              std::string::npos);
}

TEST(Conventions, LocaleNamesOfTraditionalChinese) {
    // Case does not matter, "-" and "_" are alike, and a codeset after "." or a modifier after "@"
    // is ignored. Either the region (TW, HK, MO) or the script Hant is enough.
    for (const char* name : {"zh_TW", "zh_TW.UTF-8", "zh_HK.Big5HKSCS", "zh_MO", "zh-Hant",
                             "zh_Hant_TW", "ZH-hant", "zh_TW@euro"}) {
        EXPECT_TRUE(cli::IsTraditionalChinese(name)) << name;
    }
    // A bare "zh" names neither a region nor a script and does not count as Traditional Chinese.
    for (const char* name : {"zh_CN", "zh-Hans", "zh", "en_US", "C", "", "zh_SG"}) {
        EXPECT_FALSE(cli::IsTraditionalChinese(name)) << name;
    }
}

}  // namespace
}  // namespace ftpd::test
