// libFuzzer target for the state file's readers: any bytes end in a document or a syntax
// error with a line inside the text, and a text that the JSON reader takes reads the same
// (nodes, texts, lines) through the YAML reader whenever that one takes it too.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cli/StateDocument.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // At most as many lines as YAML's breaks make: LF, CR, and the three of U+0085, U+2028,
    // U+2029 (each ends in 0x85, 0xA8 or 0xA9).
    int lines = 1;
    for (char c : text) lines += c == '\n' || c == '\r' || c == '\x85' || c == '\xA8' || c == '\xA9';
    using ftpd::cli::StateDocument;
    std::optional<StateDocument> yaml;
    try {
        yaml = StateDocument::ParseYaml(text);
    } catch (const StateDocument::SyntaxError& error) {
        Check(error.line >= 1 && error.line <= lines + 1);
    }
    // YAML also breaks lines at a lone CR and at U+0085, U+2028 and U+2029; the JSON reader
    // counts LF, as editors do. Texts without them must agree line for line.
    const bool otherBreaks = text.find('\r') != std::string_view::npos ||
                             text.find("\xC2\x85") != std::string_view::npos ||
                             text.find("\xE2\x80\xA8") != std::string_view::npos ||
                             text.find("\xE2\x80\xA9") != std::string_view::npos;
    if (const auto json = StateDocument::ParseJson(text); json && yaml && !otherBreaks)
        Check(ftpd::cli::SameDocument(*json, *yaml));
    return 0;
}
