// libFuzzer target for the program list reader: every entry is one trimmed line, and every
// line the installer writes for a program reads back as that program alone.
// fuzz-link: ftpd_platform
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/ProgramList.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> entries = ftpd::ParseProgramList(bytes);
    std::size_t carriageReturns = 0;
    for (char c : bytes.substr(0, bytes.find('\x1a'))) carriageReturns += c == '\r';
    Check(entries.size() <= carriageReturns + 1);
    for (const std::string& entry : entries) {
        Check(entry.find('\r') == std::string::npos && entry.find('\x1a') == std::string::npos);
        Check(entry.empty() ||
              (!IsControlOrBlank(entry.front()) && !IsControlOrBlank(entry.back())));
        ftpd::SplitCommandLine(entry);
    }

    // The input as a program's path: the installer's line must give back exactly that path.
    // A path holding CR or Ctrl+Z cannot be stored in the format at all.
    if (bytes.find_first_of(std::string_view("\r\x1a\0", 3)) == std::string_view::npos &&
        !bytes.empty()) {
        std::string line = ftpd::ProgramListLine(std::filesystem::path(std::string(bytes)));
        std::vector<std::string> back = ftpd::ParseProgramList(line);
        Check(back.size() == 1);
        std::optional<std::vector<std::string>> arguments = ftpd::SplitCommandLine(back.front());
        Check(arguments && arguments->size() == 1 && arguments->front() == bytes);
    }
    return 0;
}
