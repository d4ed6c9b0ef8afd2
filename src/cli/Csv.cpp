/*
 * Writes field lists as CSV records and parses CSV text back, one record per call. The view form
 * of Next does the parsing, and the owning form copies its result. Fields are views into the
 * input, which must outlive the reader, except those with doubled quotes, which are rebuilt in a
 * buffer that the next call clears. Position and counters carry over between calls, and once an
 * error is set, later calls return false.
 */
#include "cli/Csv.h"

#include "cli/Catalogue.h"

namespace ftpd::cli {

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const std::string& field = fields[i];
        // An empty field is written as nothing and an empty list as a bare CR LF. The fields a and
        // b"c give a,"b""c" and CR LF.
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            out += field;
            continue;
        }
        out += '"';
        for (char c : field) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
    return out;
}

std::optional<CsvRow> CsvReader::Next() {
    CsvRowView view;
    if (!Next(view)) return std::nullopt;
    CsvRow row;
    row.row = view.row;
    row.line = view.line;
    row.fields.assign(view.fields.begin(), view.fields.end());
    return row;
}

namespace {

// The bytes an unquoted cell stops at: its end, the record's, or a quote it may not hold.
constexpr bool IsCsvControl(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

}  // namespace

bool CsvReader::Next(CsvRowView& row) {
    row.fields.clear();
    if (!error_.empty() || pos_ >= text_.size()) return false;
    row.row = ++row_;
    row.line = line_;
    unquoted_.clear();
    unquotedFields_.clear();
    const auto fail = [&](const std::string& message) {
        error_ = message;
        errorLine_ = line_;
        row.fields.clear();
        return false;
    };
    // Past the end this gives NUL, which equals none of the characters tested, so a peek needs no
    // bounds check.
    const auto at = [&](std::size_t i) { return i < text_.size() ? text_[i] : '\0'; };
    const auto atRecordEnd = [&](std::size_t i) {
        return i >= text_.size() || text_[i] == '\n' ||
               (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] == '\n'));
    };
    while (true) {
        // One field: a view into the text, unless doubled quotes had to be undone.
        if (at(pos_) == '"') {
            const std::size_t begin = ++pos_;
            bool doubled = false;
            const std::size_t unquotedAt = unquoted_.size();
            while (true) {
                if (pos_ >= text_.size())
                    return fail(Utf8(CliTr::tr("a quoted field is not closed")));
                const char c = text_[pos_++];
                if (c == '"') {
                    if (at(pos_) != '"') break;
                    // The first doubled quote copies all read so far with one quote of the pair:
                    // in "a""b" that is a", and b follows byte by byte. Later pairs add a single
                    // quote.
                    if (!doubled)
                        unquoted_.append(text_.substr(begin, pos_ - begin));
                    else
                        unquoted_ += '"';
                    doubled = true;
                    ++pos_;
                    continue;
                }
                // Line ends inside quotes count too, so errorLine() tells where parsing stopped,
                // not where the record began.
                if (c == '\n') ++line_;
                if (doubled) unquoted_ += c;
            }
            if (at(pos_) != ',' && !atRecordEnd(pos_))
                return fail(Utf8(CliTr::tr("text follows the closing quote of a field")));
            if (doubled) {
                unquotedFields_.push_back(
                    {row.fields.size(), unquotedAt, unquoted_.size() - unquotedAt});
                // An empty placeholder keeps the column order until the buffer has stopped
                // growing.
                row.fields.emplace_back();
            } else {
                row.fields.push_back(text_.substr(begin, pos_ - 1 - begin));
            }
        } else {
            const std::size_t begin = pos_;
            for (;;) {
                // Most bytes of a cell are none of the four that end it or are refused in it.
                while (pos_ < text_.size() && !IsCsvControl(text_[pos_])) ++pos_;
                if (at(pos_) == ',' || atRecordEnd(pos_)) break;
                if (text_[pos_] == '"')
                    return fail(Utf8(CliTr::tr("a quote inside a field that is not quoted")));
                ++pos_;  // a CR that ends no record is the cell's
            }
            row.fields.push_back(text_.substr(begin, pos_ - begin));
        }
        // After a comma another field is always read, so "a," gives two fields, the last one
        // empty.
        if (at(pos_) == ',') {
            ++pos_;
            continue;
        }
        break;
    }
    if (at(pos_) == '\r') ++pos_;
    if (at(pos_) == '\n') {
        ++pos_;
        ++line_;
    }
    // Made now: the undone fields' room may have moved while it grew.
    for (const Unquoted& field : unquotedFields_)
        row.fields[field.field] = std::string_view(unquoted_).substr(field.at, field.size);
    return true;
}

}  // namespace ftpd::cli
