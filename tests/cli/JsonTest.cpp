#include "cli/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ftpd::cli {
namespace {

// The user listing writes its strings itself, row by row; every other --json output goes
// through QJsonDocument. A name must come out the same both ways.
TEST(Json, TheStreamedStringsAreEscapedAsTheDocumentsAre) {
    std::vector<std::string> cases = {
        "alice", "a\"b\\c/d", "tab\there", "line\r\nend", "\x7f", "caf\xC3\xA9",
        "\xE4\xBD\xBF\xE7\x94\xA8\xE8\x80\x85", "big5 \xA8\xCF\xA5\xCE", "cut \xE4\xBD",
        "\xF0\x9F\x98\x80 four", "\xED\xA0\x80 surrogate", "\xC0\xAF overlong"};
    for (int c = 0; c < 0x20; ++c) cases.push_back(std::string(1, static_cast<char>(c)) + "x");
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Json array = Json::MakeArray();
        array.Push(text);
        // The document: "[\n  \"...\"\n]\n".
        const std::string document = array.Dump();
        const std::size_t open = document.find('"');
        const std::size_t close = document.rfind('"');
        ASSERT_NE(open, std::string::npos);
        std::string streamed;
        AppendJsonString(streamed, text);
        EXPECT_EQ(streamed, document.substr(open, close - open + 1));
    }
}

}  // namespace
}  // namespace ftpd::cli
