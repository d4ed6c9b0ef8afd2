#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd::cli {

// Comma-separated values as RFC 4180 writes them: fields in double quotes when they hold a
// comma, a quote, CR or LF (quotes doubled inside), records ended by CR LF. Bytes pass
// through unchanged.
std::string CsvRecord(const std::vector<std::string>& fields);

struct CsvRow {
    int row = 0;   // 1-based record number, the header being row 1
    int line = 0;  // 1-based line where the record starts
    std::vector<std::string> fields;
};

// One record as views into the text read, or into the reader for a field whose quotes
// were doubled: valid until the reader reads the next record.
struct CsvRowView {
    int row = 0;
    int line = 0;
    std::vector<std::string_view> fields;
};

// Reads records one at a time; LF alone is accepted as a record end too.
class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record, or nullopt at the end. On a syntax error returns nullopt and sets
    // error() (with errorRow() and errorLine()).
    std::optional<CsvRow> Next();
    // Same, into `row`, reusing its room: false at the end or on a syntax error.
    bool Next(CsvRowView& row);
    const std::string& error() const { return error_; }
    int errorRow() const { return row_; }
    // Where the next record starts in the text, and how many records were read.
    std::size_t position() const { return pos_; }
    int rowsRead() const { return row_; }
    int errorLine() const { return errorLine_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int row_ = 0;
    int line_ = 1;
    int errorLine_ = 0;
    std::string error_;
    // The fields whose doubled quotes were undone, one after another, and where each goes.
    struct Unquoted {
        std::size_t field;
        std::size_t at;
        std::size_t size;
    };
    std::string unquoted_;
    std::vector<Unquoted> unquotedFields_;
};

}  // namespace ftpd::cli
