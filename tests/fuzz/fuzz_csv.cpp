// libFuzzer target for the CSV reader: it always ends, numbers rows and lines in order, and
// every record it reads, written again, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cli/Csv.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    ftpd::cli::CsvReader reader(text);
    int lastRow = 0;
    int lastLine = 0;
    std::size_t fieldBytes = 0;
    while (std::optional<ftpd::cli::CsvRow> row = reader.Next()) {
        Check(row->row == lastRow + 1 && row->line > lastLine && row->line <= lines);
        Check(!row->fields.empty());
        lastRow = row->row;
        lastLine = row->line;
        for (const std::string& field : row->fields) fieldBytes += field.size();
        Check(fieldBytes <= text.size());

        std::string written = ftpd::cli::CsvRecord(row->fields);
        ftpd::cli::CsvReader again(written);
        std::optional<ftpd::cli::CsvRow> back = again.Next();
        Check(back && back->fields == row->fields && again.error().empty() && !again.Next());
    }
    if (!reader.error().empty())
        Check(reader.errorLine() >= lastLine && reader.errorLine() <= lines);
    return 0;
}
