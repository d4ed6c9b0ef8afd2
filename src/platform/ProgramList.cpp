/*
 * Cuts the bytes of a program list into trimmed entries and writes the line that names one
 * program. Entries stay whole command lines; they are not split into arguments here.
 */
#include "platform/ProgramList.h"

#include "platform/CommandLine.h"

namespace ftpd {

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string_view TrimControls(std::string_view text) {
    while (!text.empty() && IsControlOrBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsControlOrBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string> ParseProgramList(std::string_view bytes) {
    // Cut first, so that nothing after the mark can become an entry.
    if (auto eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    std::vector<std::string> entries;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\r');
        entries.emplace_back(TrimControls(bytes.substr(0, end)));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
        // An LF left over after the last line would count as one more, empty entry: "a\r\n" has to
        // give just "a".
        if (!bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
    }
    return entries;
}

std::string ProgramListLine(const std::filesystem::path& program) {
    return QuoteArgument(program.string()) + "\r\n";
}

}  // namespace ftpd
