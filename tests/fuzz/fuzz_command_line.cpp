// libFuzzer target for the command-line splitter: whatever it splits, quoting each argument
// and joining them with blanks splits back into the same arguments.
// fuzz-link: ftpd_platform
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    std::optional<std::vector<std::string>> arguments = ftpd::SplitCommandLine(line);
    if (!arguments) return 0;
    std::size_t total = 0;
    std::string joined;
    for (const std::string& argument : *arguments) {
        total += argument.size();
        if (!joined.empty()) joined += ' ';
        joined += ftpd::QuoteArgument(argument);
    }
    Check(total <= line.size());
    Check(ftpd::SplitCommandLine(joined) == arguments);
    // The input as one argument.
    std::optional<std::vector<std::string>> single =
        ftpd::SplitCommandLine(ftpd::QuoteArgument(line));
    Check(single && single->size() == 1 && single->front() == line);
    return 0;
}
