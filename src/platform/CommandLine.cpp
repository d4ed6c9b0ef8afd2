/*
 * Turns a command line into arguments with a one-pass scanner, and writes an argument in the form
 * that scanner reads back. The scanner collects parts in one buffer and closes the argument only
 * at a separator or the end of the line, which is how neighbouring parts join. Both directions
 * share IsSeparator, so a byte that would split an argument is also one that forces quotes.
 */
#include "platform/CommandLine.h"

namespace ftpd {

namespace {

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool NeedsQuotes(std::string_view argument) {
    // Without quotes an empty argument would vanish when the line is split.
    if (argument.empty()) return true;
    for (char c : argument) {
        if (IsSeparator(c) || c == '"' || c == '\'' || c == '\\') return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (IsSeparator(c)) {
            if (inArgument) arguments.push_back(std::move(current));
            // The move above leaves `current` with unspecified content, so it is emptied before
            // the next argument.
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        // Set before any byte is added, so that "" still yields an empty argument.
        inArgument = true;
        if (c == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return std::nullopt;
                char q = line[i];
                if (q == '"') break;
                // Before any other byte the backslash stays: "a\b" gives three bytes.
                if (q == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    q = line[++i];
                }
                current += q;
                ++i;
            }
            ++i;
        } else if (c == '\'') {
            std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            current.append(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '\\' && i + 1 < line.size()) {
            current += line[i + 1];
            i += 2;
        } else {
            current += c;
            ++i;
        }
    }
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

std::string QuoteArgument(std::string_view argument) {
    if (!NeedsQuotes(argument)) return std::string(argument);
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace ftpd
