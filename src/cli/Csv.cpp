#include "cli/Csv.h"

#include "cli/Catalogue.h"

namespace ftpd::cli {

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const std::string& field = fields[i];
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
    if (!error_.empty() || pos_ >= text_.size()) return std::nullopt;
    CsvRow row;
    row.row = ++row_;
    row.line = line_;
    std::string field;
    const auto fail = [&](const std::string& message) {
        error_ = message;
        errorLine_ = line_;
        return std::nullopt;
    };
    while (true) {
        // One field.
        field.clear();
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            while (true) {
                if (pos_ >= text_.size())
                    return fail(Utf8(CliTr::tr("a quoted field is not closed")));
                const char c = text_[pos_++];
                if (c == '"') {
                    if (pos_ < text_.size() && text_[pos_] == '"') {
                        field += '"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                if (c == '\n') ++line_;
                field += c;
            }
            if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
                !(text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') &&
                !(text_[pos_] == '\r' && pos_ + 1 == text_.size())) {
                return fail(Utf8(CliTr::tr("text follows the closing quote of a field")));
            }
        } else {
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n') {
                if (text_[pos_] == '"')
                    return fail(Utf8(CliTr::tr("a quote inside a field that is not quoted")));
                if (text_[pos_] == '\r' && (pos_ + 1 == text_.size() || text_[pos_ + 1] == '\n'))
                    break;
                field += text_[pos_++];
            }
        }
        row.fields.push_back(field);
        if (pos_ >= text_.size()) return row;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        if (text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
        return row;
    }
}

}  // namespace ftpd::cli
