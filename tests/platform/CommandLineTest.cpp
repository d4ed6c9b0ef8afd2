/*
 * Checks how a command line is split into arguments and how one argument is quoted so that the
 * split gives it back. A table pairs lines with the arguments they must yield, and shell syntax
 * such as $HOME or a;b|c has to come through as plain text. The result is optional, which keeps a
 * line that cannot be split apart from one that holds no arguments.
 */
#include "platform/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ftpd {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsWithQuotesAndExpandsNothing) {
    const std::vector<std::pair<std::string, Args>> cases = {
        {"", {}},
        {"/opt/ftp/ftpharbor", {"/opt/ftp/ftpharbor"}},
        {"  a \t b\n", {"a", "b"}},
        {"\"/opt/Sorrel FTPD/ftpharbor\" -c x.ftpd",
         {"/opt/Sorrel FTPD/ftpharbor", "-c", "x.ftpd"}},
        {"'a \"b\" c' d", {"a \"b\" c", "d"}},
        {"\"a\\\"b\\\\c\\d\"", {"a\"b\\c\\d"}},  // in "...": only \" and \\ are escapes
        {"a\\ b", {"a b"}},
        {"\"a b\"c'd e'", {"a bcd e"}},
        {"\"\" ''", {"", ""}},
        {"$HOME ~ * `x` $(y) a;b|c", {"$HOME", "~", "*", "`x`", "$(y)", "a;b|c"}},
        {"trailing\\", {"trailing\\"}},
        {"\xe4\xb8\xad \x01x", {"\xe4\xb8\xad", "x"}},
    };
    for (const auto& [line, expected] : cases) {
        // The empty line must give an engaged optional holding an empty list, so having a value is
        // asserted before the lists are compared.
        std::optional<Args> arguments = SplitCommandLine(line);
        ASSERT_TRUE(arguments) << line;
        EXPECT_EQ(*arguments, expected) << line;
    }
}

TEST(CommandLine, AnOpenQuoteIsNoCommandLine) {
    // In the last case the backslash escapes the second quote, so the first one is still open at
    // the end.
    for (std::string line : {"\"a b", "a 'b", "\"a\\\""})
        EXPECT_FALSE(SplitCommandLine(line)) << line;
}

TEST(CommandLine, QuotedArgumentsSplitBackToThemselves) {
    for (std::string argument : {"/opt/ftp/ftpharbor", "/opt/Sorrel FTPD/ftpharbor", "a\"b", "it's",
                                 "c:\\x", "tab\there", "", "end\\"}) {
        std::string quoted = QuoteArgument(argument);
        // The extra word shows that the quoted text ends where it should. Left bare, the final
        // backslash of "end\" would escape the blank, and both words would come back as one
        // argument.
        EXPECT_EQ(SplitCommandLine(quoted + " next"), (Args{argument, "next"})) << quoted;
    }
    EXPECT_EQ(QuoteArgument("/opt/ftp/ftpharbor"), "/opt/ftp/ftpharbor");
    EXPECT_EQ(QuoteArgument("/opt/Sorrel FTPD/ftpharbor"), "\"/opt/Sorrel FTPD/ftpharbor\"");
}

}  // namespace
}  // namespace ftpd
