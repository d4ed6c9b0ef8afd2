// What every command shares: help, version, exit statuses, errors on standard error, the
// language chosen from the environment, and a catalogue that holds every text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "CliRunner.h"
#include "cli/Catalogue.h"
#include "cli/Language.h"

namespace ftpd::test {
namespace {

TEST(Conventions, VersionAndHelpOfEveryCommand) {
    CliFolder folder;
    const CliResult version = folder.Run({"--version"});
    EXPECT_EQ(version.status, 0);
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
    for (auto args : commands) {
        args.push_back("--help");
        const CliResult help = RunFtpdconf({args, folder.path(), {}, {}});
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Usage: ftpdconf"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
}

TEST(Conventions, UsageErrorsExitWithTwoOnStandardError) {
    CliFolder folder;
    const std::vector<std::vector<std::string>> misuses = {
        {},                                    // no command
        {"frobnicate"},                        // unknown command
        {"check"},                             // missing file
        {"check", "a.ftpd", "--bogus"},        // unknown option
        {"user"},                              // missing subcommand
        {"user", "add", "alice", "--users-file", "a.user"},  // no password given, no terminal
        {"vfs", "list"},                       // no *.vfs in the folder
        {"user", "add", "a", "--password-stdin", "--no-password"},  // excluded together
    };
    for (const auto& args : misuses) {
        const CliResult result = RunFtpdconf({args, folder.path(), {}, {}});
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("ftpdconf: "), std::string::npos) << result.err;
    }
}

TEST(Conventions, FailuresExitWithOneAndNameTheFile) {
    CliFolder folder;
    folder.Write("a.user", "alice:4::staff:1:0:0:0:0:0:0:0::default\r\n");
    const CliResult result = folder.Run({"user", "delete", "bob", "--users-file", "a.user"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "ftpdconf: ERROR: there is no user bob in a.user\n");
}

TEST(Conventions, ChineseWhereTheLocaleAsksForIt) {
    CliFolder folder;
    struct Case {
        std::map<std::string, std::string> env;
        bool chinese;
    };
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
        const CliResult result = folder.RunIn(c.env, {"design"});
        SCOPED_TRACE(testing::PrintToString(c.env));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.chinese
                                  ? "ftpdconf: 錯誤: 伺服器根目錄位置不可為空\n"
                                  : "ftpdconf: ERROR: the server root directory can not be empty\n");
    }
}

TEST(Conventions, LocaleNamesOfTraditionalChinese) {
    for (const char* name : {"zh_TW", "zh_TW.UTF-8", "zh_HK.Big5HKSCS", "zh_MO", "zh-Hant",
                             "zh_Hant_TW", "ZH-hant", "zh_TW@euro"}) {
        EXPECT_TRUE(cli::IsTraditionalChinese(name)) << name;
    }
    for (const char* name : {"zh_CN", "zh-Hans", "zh", "en_US", "C", "", "zh_SG"}) {
        EXPECT_FALSE(cli::IsTraditionalChinese(name)) << name;
    }
}

// Every Tr("...") text in the sources has its Chinese: a text added without one would show
// in English in the middle of Chinese output.
TEST(Conventions, CatalogueHoldsEveryText) {
    std::set<std::string> translated;
    for (const auto& [english, chinese] : cli::CatalogueEntries()) {
        EXPECT_TRUE(translated.insert(english).second) << "twice: " << english;
        EXPECT_STRNE(chinese, "") << english;
    }
    const std::regex call(R"re(\bTr\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    const std::regex piece(R"re("((?:[^"\\]|\\.)*)")re");
    const auto unescape = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\' || i + 1 == s.size()) {
                out += s[i];
                continue;
            }
            const char c = s[++i];
            if (c == 'n') out += '\n';
            else if (c == 'u' && s.compare(i + 1, 4, "201C") == 0) { out += "\u201C"; i += 4; }
            else if (c == 'u' && s.compare(i + 1, 4, "201D") == 0) { out += "\u201D"; i += 4; }
            else out += c;
        }
        return out;
    };
    int texts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FTPD_CLI_SOURCES)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        const std::string source((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            std::string text;
            const std::string literals = (*it)[1];
            for (std::sregex_iterator p(literals.begin(), literals.end(), piece); p != end; ++p)
                text += unescape((*p)[1]);
            ++texts;
            EXPECT_TRUE(translated.count(text)) << entry.path().filename() << ": " << text;
        }
    }
    EXPECT_GT(texts, 100);  // the scan found the program's texts at all
}

}  // namespace
}  // namespace ftpd::test
