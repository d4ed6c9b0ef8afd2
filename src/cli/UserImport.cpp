#include "cli/UserImport.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Csv.h"
#include "cli/DataFileChoice.h"
#include "cli/Errors.h"
#include "cli/Reports.h"
#include "cli/UserCsvColumns.h"
#include "cli/UserSession.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/UserRecord.h"
#include "lists/AsciiCase.h"
#include "lists/ByteScan.h"
#include "models/UserManagerFiles.h"

namespace ftpd::cli {
namespace {
namespace fs = std::filesystem;

LargeBytes ReadInput(const std::string& input, const std::string& inputName) {
    if (input == "-") return ReadToEnd(STDIN_FILENO, 0, inputName);
    auto bytes = ReadWholeFileLarge(input, true);  // a pipe such as <(command) is fine here
    if (!bytes) throw FileError(FileError::Operation::Read, input, ENOENT);
    return std::move(*bytes);
}

std::string RowError(const CsvRowView& row, const std::string& text) {
    return Fill(Utf8(CliTr::tr("row %1 (line %2): %3")),
                {std::to_string(row.row), std::to_string(row.line), text});
}

// Which fields the header names, and in which column each one stands.
struct Header {
    std::array<std::size_t, kColumns.size()> columnOf{};
    std::array<bool, kColumns.size()> present{};
    std::size_t width = 0;  // the number of cells a row has
};

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A spreadsheet names the columns its author cares about, in any order and letter case;
// the name is the one a row cannot do without.
Header ReadHeader(const CsvRow& row, const std::string& inputName) {
    Header header;
    header.width = row.fields.size();
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        const std::string_view cell = TrimBlanks(row.fields[i]);
        std::size_t match = kColumns.size();
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            if (EqualIgnoringAsciiCase(cell, kColumns[c])) match = c;
        if (match == kColumns.size() || header.present[match]) {
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: row 1: “%2” is not a field of a user record, "
                                    "or it is named twice")),
                     {inputName, row.fields[i]}));
        }
        header.present[match] = true;
        header.columnOf[match] = i;
    }
    if (!header.present[kName]) {
        throw CommandFailed(Fill(Utf8(CliTr::tr("%1: row 1: the field “%2” is missing")),
                                 {inputName, kColumns[kName]}));
    }
    return header;
}

// The controls as the dialog shows a user of the file: what a row changes, field by field.
UserManagerForm FormOfRecord(const UserRecord& r) {
    UserManagerForm form;
    form.userName = r.name;
    form.password = r.password;
    form.note = r.note;
    form.group = r.group;
    form.level = r.level >= 0 && r.level < kNoLevel ? r.level : -1;
    form.language = LanguageIndex(r.language).value_or(-1);  // a code the box lacks: none
    form.accountAllowed = r.accountAllowed;
    form.ipCheckingDisabled = r.ipCheckingDisabled;
    const auto limit = [](bool on, std::uint32_t value, bool& formOn, std::string& text) {
        formOn = on;
        text = std::to_string(on ? value : 0);
    };
    limit(r.downloadLimitOn, r.downloadLimit, form.downloadLimitOn, form.downloadLimit);
    limit(r.uploadLimitOn, r.uploadLimit, form.uploadLimitOn, form.uploadLimit);
    limit(r.ratioOn, r.ratio, form.ratioOn, form.ratio);
    limit(r.maxLoginsOn, r.maxLogins, form.maxLoginsOn, form.maxLogins);
    form.downloaded = std::to_string(r.downloaded);
    form.uploaded = std::to_string(r.uploaded);
    return form;
}

// One row's cells, in record order; `present` tells which the header names.
using Cells = std::array<std::string_view, kColumns.size()>;
using Present = std::array<bool, kColumns.size()>;

// Fills `form` from one row: a new name starts from what Add user gives a new user, a name
// of the file from that user's record; every field the header names then takes the row's
// cell. `recordOf(name)` gives the file's record of the name. The reason the row is
// refused, if it is.
template <class RecordOf>
std::optional<std::string> FormOfRow(const Cells& cells, const Present& present,
                                     const RecordOf& recordOf, bool allowEmptyPassword,
                                     UserManagerForm& form) {
    const std::string_view name = cells[kName];
    if (name.empty()) return std::string(Utf8(UserNameEmptyText()));
    // The name first, as Add user checks it, before anything said about the user's fields.
    if (auto problem = CheckUserName(name)) return Utf8(FormatProblemText(*problem));
    const std::optional<std::string_view> existing = recordOf(name);
    form = existing ? FormOfRecord(ParsePadded(*existing)) : NewUserForm();
    form.userName = name;

    if (present[kLevel]) {
        const std::string_view level = cells[kLevel];
        if (level.empty() || level == "4" || level == "none") {
            form.level = -1;
        } else if (level.size() == 1 && level[0] >= '0' && level[0] <= '3') {
            form.level = level[0] - '0';
        } else if (const auto index = LevelIndex(level)) {
            form.level = *index;
        } else {
            return Fill(
                Utf8(CliTr::tr("level “%1” is not 0 to 4, root, super, normal, guest or none")),
                {level});
        }
    }
    if (present[kLanguage]) {
        const std::string_view language = cells[kLanguage];
        if (language.empty()) {
            form.language = -1;
        } else if (const auto index = LanguageIndex(language)) {
            form.language = *index;
        } else {
            return Fill(Utf8(CliTr::tr("language “%1” is not default, eng, cht, jpn or empty")),
                        {language});
        }
    }
    for (const auto& [column, flag] : {std::pair{kAllowed, &form.accountAllowed},
                                       std::pair{kIpCheckDisabled, &form.ipCheckingDisabled}}) {
        if (!present[column]) continue;
        const std::string_view cell = cells[column];
        if (cell != "0" && cell != "1")
            return Fill(Utf8(CliTr::tr("%1 must be 0 or 1, not “%2”")), {kColumns[column], cell});
        *flag = cell == "1";
    }
    const auto limit = [&](Column column, bool& on, std::string& text) {
        if (!present[column]) return;
        text = cells[column].empty() ? "0" : cells[column];
        on = text != "0";
    };
    const auto number = [&](Column column, std::string& text) {
        if (present[column]) text = cells[column].empty() ? "0" : cells[column];
    };
    limit(kDownloadLimit, form.downloadLimitOn, form.downloadLimit);
    limit(kUploadLimit, form.uploadLimitOn, form.uploadLimit);
    limit(kRatio, form.ratioOn, form.ratio);
    limit(kMaxLogins, form.maxLoginsOn, form.maxLogins);
    number(kDownloaded, form.downloaded);
    number(kUploaded, form.uploaded);
    if (present[kGroup]) form.group = cells[kGroup];
    if (present[kNote]) form.note = cells[kNote];
    // An export leaves passwords out: an empty cell keeps the password a user has. A new
    // user gets an empty one only when asked for, as `user add` wants --no-password.
    if (present[kPassword] && !cells[kPassword].empty()) {
        form.password = cells[kPassword];
    } else if (!existing && !allowEmptyPassword) {
        return Fill(Utf8(CliTr::tr("the new user %1 has no password; give one in the password "
                                   "column, or import with --allow-empty-password")),
                    {name});
    }
    return std::nullopt;
}

// A row of the CSV, its cells in record order, with what the rules made of it ahead.
struct ImportRow {
    int row = 0;
    int line = 0;
    Cells cells;
    bool prepared = false;  // `record` is Add user's line for the row
    std::string_view record;
};

// Rows are read a batch at a time, so that the rules' work can be shared out while the next
// batch is read, and the memory stays that of two batches: small ones, which stay in the
// cache (100,000 rows took 20% longer in batches four times the size).
struct ImportBatch {
    std::vector<ImportRow> rows;
    std::deque<std::string> unquoted;  // cells whose doubled quotes were undone
    // The lines the rules made, each thread's in one; they stay where they are, so the
    // stored rows' lines need no copy.
    std::vector<std::unique_ptr<std::string>> prepared;
    std::optional<std::string> badRow;  // the batch ends at a row of the wrong width
    void Clear() {
        rows.clear();
        unquoted.clear();
        badRow.reset();
    }
};
constexpr std::size_t kBatchRows = 4096;

// Hands the reader's next rows, one at a time, to `visit` until it returns false; false
// when the CSV has no rows after them, or a row of the wrong width ended them (`badRow`).
// `firstRow` is the number of the reader's first record.
template <class Visit>
bool CutRows(CsvReader& reader, int firstRow, const Header& columns, std::string_view csv,
             const std::string& inputName, std::deque<std::string>& unquoted,
             std::optional<std::string>& badRow, Visit&& visit) {
    CsvRowView row;
    ImportRow taken;
    for (;;) {
        if (!reader.Next(row)) return false;
        row.row += firstRow - 1;
        row.line += firstRow - 1;
        // A blank line, or a spreadsheet's row left empty.
        if (std::all_of(row.fields.begin(), row.fields.end(),
                        [](std::string_view cell) { return cell.empty(); }))
            continue;
        if (row.fields.size() != columns.width) {
            badRow = Fill(
                Utf8(CliTr::tr("%1: %2")),
                {inputName, RowError(row, Fill(Utf8(CliTr::tr("%1 fields, not %2 as the header")),
                                               {std::to_string(row.fields.size()),
                                                std::to_string(columns.width)}))});
            return false;
        }
        taken.row = row.row;
        taken.line = row.line;
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            if (!columns.present[c]) continue;
            std::string_view cell = row.fields[columns.columnOf[c]];
            // The reader keeps an undone cell only until its next row.
            const bool inText = cell.data() >= csv.data() && cell.data() <= csv.data() + csv.size();
            if (!cell.empty() && !inText) cell = unquoted.emplace_back(cell);
            taken.cells[c] = cell;
        }
        if (!visit(taken)) return true;
    }
}

// Reads the next rows into `batch`; false when the CSV has none after them.
bool ReadBatch(CsvReader& reader, const Header& columns, std::string_view csv,
               const std::string& inputName, ImportBatch& batch) {
    return CutRows(reader, 1, columns, csv, inputName, batch.unquoted, batch.badRow,
                   [&batch](const ImportRow& row) {
                       batch.rows.push_back(row);
                       return batch.rows.size() < kBatchRows;
                   });
}

// Add user's rules for the rows of a batch, on helper threads while the caller reads the
// next batch. Each thread takes a run of rows and stops at its first refused one, which is
// then taken again in its turn, so that the message and the row it names are those of one
// row after the other; so is a row whose name has more than one record in the file, whose
// first depends on the changes before it. Nothing is stored here, and nothing may be
// stored until Finish().
class RowPreparation {
public:
    RowPreparation(ImportBatch& batch, const Present& present, const UserImportEdit& edit,
                   bool allowEmptyPassword)
        : batch_(batch), present_(present), edit_(edit), allowEmptyPassword_(allowEmptyPassword) {
        // A thread pays for itself from a few hundred rows on; more than eight wait on
        // memory.
        constexpr std::size_t kRowsPerThread = 512;
        const std::size_t rows = batch_.rows.size();
        runs_ = std::min<std::size_t>(
            {std::max(1u, std::thread::hardware_concurrency()), rows / kRowsPerThread, 8});
        if (runs_ == 0) return;  // few rows: each in its turn
        batch_.prepared.clear();
        for (std::size_t t = 0; t < runs_; ++t)
            batch_.prepared.push_back(std::make_unique<std::string>());
        ends_.resize(runs_);
        for (std::size_t t = 0; t < runs_; ++t) helpers_.emplace_back([this, t] { Run(t); });
    }

    // Waits for the helpers; the rows they prepared then view their lines.
    void Finish() {
        helpers_.clear();  // joins
        for (std::size_t t = 0; t < runs_; ++t) {
            const auto [begin, end] = RunOf(t);
            std::size_t n = 0;
            for (std::size_t i = begin; i < end; ++i) {
                ImportRow& row = batch_.rows[i];
                if (!row.prepared) continue;
                const std::size_t from = n == 0 ? 0 : ends_[t][n - 1];
                row.record = std::string_view(*batch_.prepared[t]).substr(from, ends_[t][n] - from);
                ++n;
            }
        }
    }

private:
    std::pair<std::size_t, std::size_t> RunOf(std::size_t t) const {
        const std::size_t rows = batch_.rows.size();
        return {rows * t / runs_, rows * (t + 1) / runs_};
    }
    void Run(std::size_t t) {
        const auto [begin, end] = RunOf(t);
        std::string& lines = *batch_.prepared[t];
        UserManagerForm form;
        std::string line;
        try {
            for (std::size_t i = begin; i < end; ++i) {
                ImportRow& row = batch_.rows[i];
                const auto only = edit_.OnlyFileRecord(row.cells[kName]);
                if (!only) continue;  // its turn tells which record comes first
                const auto recordOf = [&only](std::string_view) { return *only; };
                if (FormOfRow(row.cells, present_, recordOf, allowEmptyPassword_, form) ||
                    edit_.PrepareRecord(form, line))
                    return;  // refused: the rows after it are never stored
                lines += line;
                ends_[t].push_back(lines.size());
                row.prepared = true;
            }
        } catch (...) {
            // Whatever failed fails again in the row's turn, where it is reported.
        }
    }

    ImportBatch& batch_;
    const Present& present_;
    const UserImportEdit& edit_;
    bool allowEmptyPassword_;
    std::size_t runs_ = 0;
    std::vector<std::vector<std::size_t>> ends_;
    std::vector<std::jthread> helpers_;  // last: joined before the rest goes
};

// A CSV without a quote, where every line end ends a record and record n starts on line
// n: the whole text is cut into runs of lines, and each run is read and taken by Add
// user's rules on a thread of its own, all at once; the rows are stored after, in order.
// The rules' work changes nothing, so all of it may be done before the first row is stored.
struct LineRun {
    std::string_view text;
    int firstRow = 0;
    std::size_t rowCount = 0;  // at most: the lines of `text`
    // The rows read: each with Add user's line, or its cells, to be taken in its turn.
    struct Row {
        int row = 0;
        int line = 0;
        std::string_view name;
        bool prepared = false;
        std::size_t at = 0;    // prepared: where its line starts in `lines`; else its cells
        std::size_t size = 0;  // of its line
    };
    std::vector<Row> rows;
    std::vector<Cells> cellsOf;
    std::unique_ptr<std::string> lines = std::make_unique<std::string>();
    std::deque<std::string> unquoted;  // stays empty: no cell is quoted
    std::optional<std::string> badRow;
    // Where the reading stopped at a refused row (or failed): the rest is read in its turn,
    // should the row not be refused then.
    std::optional<std::size_t> restAt;
    int restRow = 0;
    std::atomic<bool> ready{false};  // read and taken: the rows may be stored
};

// Cuts `text` into at most `count` runs of whole lines, the rows numbered from `firstRow`.
std::vector<LineRun> CutIntoRuns(std::string_view text, int firstRow, std::size_t count) {
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t newline = text.find('\n', text.size() * k / count);
        if (newline == std::string_view::npos || newline + 1 >= text.size()) break;
        if (newline + 1 > starts.back()) starts.push_back(newline + 1);
    }
    std::vector<LineRun> runs(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        runs[k].text = text.substr(starts[k], end - starts[k]);
    }
    int row = firstRow;
    for (LineRun& run : runs) {
        run.firstRow = row;
        run.rowCount = CountByte(run.text, '\n') + 1;
        row += static_cast<int>(run.rowCount - 1);
    }
    return runs;
}

void ReadAndPrepareRun(LineRun& run, const Header& columns, std::string_view csv,
                       const std::string& inputName, const UserImportEdit& edit,
                       bool allowEmptyPassword) {
    CsvReader reader(run.text);
    UserManagerForm form;
    std::string line;
    try {
        // Room for every row at once: growing the tables copies them, and fresh pages on
        // eight threads at once wait on each other. A user's line is about its row's length.
        run.rows.reserve(run.rowCount);
        run.lines->reserve(run.text.size() + run.text.size() / 4 + 64);
        CutRows(reader, run.firstRow, columns, csv, inputName, run.unquoted, run.badRow,
                [&](const ImportRow& row) {
                    LineRun::Row& taken = run.rows.emplace_back();
                    taken.row = row.row;
                    taken.line = row.line;
                    taken.name = row.cells[kName];
                    const auto keepCells = [&] {
                        taken.at = run.cellsOf.size();
                        run.cellsOf.push_back(row.cells);
                    };
                    const auto only = edit.OnlyFileRecord(taken.name);
                    if (!only) {  // its turn tells which record comes first
                        keepCells();
                        return true;
                    }
                    const auto recordOf = [&only](std::string_view) { return *only; };
                    if (FormOfRow(row.cells, columns.present, recordOf, allowEmptyPassword, form) ||
                        edit.PrepareRecord(form, line)) {
                        keepCells();
                        run.restAt = reader.position();
                        run.restRow = row.row + 1;  // no quote: one record a line
                        return false;
                    }
                    taken.prepared = true;
                    taken.at = run.lines->size();
                    taken.size = line.size();
                    *run.lines += line;
                    return true;
                });
    } catch (...) {
        // Whatever failed fails again in its turn, where it is reported: the whole run is
        // read again then.
        run.rows.clear();
        run.cellsOf.clear();
        run.lines->clear();
        run.badRow.reset();
        run.restAt = 0;
        run.restRow = run.firstRow;
    }
}

}  // namespace

void RunImport(const ImportOptions& options) {
    const std::string usersFile = RequiredDataFile(options.usersFile, "*.user", "--users-file");
    const std::string inputName =
        options.input == "-" ? Utf8(CliTr::tr("standard input")) : options.input;
    const LargeBytes input = ReadInput(options.input, inputName);
    std::string_view csv = input.view();
    // Spreadsheets start their CSV with a UTF-8 byte-order mark.
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);

    CsvReader reader(csv);
    const auto header = reader.Next();
    if (!header) {
        throw CommandFailed(
            reader.error().empty()
                ? Fill(Utf8(CliTr::tr("%1 holds no header row")), {inputName})
                : Fill(Utf8(CliTr::tr("%1: row 1 (line 1): %2")), {inputName, reader.error()}));
    }
    const Header columns = ReadHeader(*header, inputName);

    // Every row by the dialog's rules on the lines read once; the file is written once,
    // after the last row, so a bad row leaves it as it was.
    // About one user a line: the tables are sized once.
    const std::size_t lines = CountByte(csv, '\n');
    UserImportSession session(usersFile, lines);
    UserImportEdit& edit = session.edit();
    std::vector<int> rowOfStored;  // the row of each user stored, in order
    const auto refuse = [&](const ImportRow& row, const std::string& text) {
        CsvRowView where;
        where.row = row.row;
        where.line = row.line;
        throw CommandFailed(Fill(Utf8(CliTr::tr("%1: %2")), {inputName, RowError(where, text)}));
    };
    // One row after the other, as the dialog would take them.
    UserManagerForm form;
    const auto store = [&](const ImportRow& row) {
        // The chain's tables have room for `lines` more users, so that none moves while
        // helper threads look records up.
        if (rowOfStored.size() >= lines)
            throw std::logic_error("user import: more rows than the CSV has lines");
        const std::string_view name = row.cells[kName];
        // A name twice would replace itself.
        if (const auto first = edit.StoredAs(name)) {
            refuse(row, Fill(Utf8(CliTr::tr("the user %1 is named again (first in row %2); "
                                            "nothing was written")),
                             {name, std::to_string(rowOfStored[*first])}));
        }
        UserManagerOutcome outcome;
        if (row.prepared) {
            outcome = edit.StoreRecord(name, row.record, true);
        } else {
            const auto recordOf = [&edit](std::string_view n) { return edit.Record(n); };
            if (const auto refused = FormOfRow(row.cells, columns.present, recordOf,
                                               options.allowEmptyPassword, form))
                refuse(row, *refused);
            outcome = edit.AddUser(form);
        }
        for (const ModelNotice& notice : outcome.notices) {
            if (notice.warning()) continue;
            refuse(row, Utf8(RenderNotice(notice).text));
        }
        rowOfStored.push_back(row.row);
    };

    // The rest of a CSV from `at` (record `row`), read and stored one row after the other.
    const auto storeRest = [&](std::string_view text, int row) {
        CsvReader rest(text);
        std::deque<std::string> unquoted;
        std::optional<std::string> badRow;
        CutRows(rest, row, columns, csv, inputName, unquoted, badRow, [&](const ImportRow& r) {
            store(r);
            return true;
        });
        if (badRow) throw CommandFailed(*badRow);
        if (!rest.error().empty()) {
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1: row %2 (line %3): %4")),
                                     {inputName, std::to_string(rest.errorRow() + row - 1),
                                      std::to_string(rest.errorLine() + row - 1), rest.error()}));
        }
    };
    const std::size_t threads =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), lines / 512, 8});
    if (threads > 1 && csv.find('"') == std::string_view::npos) {
        // More runs than threads, taken in order: the first runs' rows are stored while the
        // helpers still read and take the later ones, which only look the file's records
        // up (UserRecordChain::FileRecordsOf may run beside the stores).
        constexpr std::size_t kRunsPerThread = 4;
        std::vector<LineRun> runs = CutIntoRuns(csv.substr(reader.position()),
                                                reader.rowsRead() + 1, threads * kRunsPerThread);
        std::atomic<std::size_t> nextRun{0};
        // Last: a refused row stops the helpers, and waits for them, before the runs go.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 0; t < std::min(threads, runs.size()); ++t) {
            helpers.emplace_back([&](const std::stop_token& stop) {
                for (std::size_t k = nextRun++; k < runs.size() && !stop.stop_requested();
                     k = nextRun++) {
                    ReadAndPrepareRun(runs[k], columns, csv, inputName, edit,
                                      options.allowEmptyPassword);
                    runs[k].ready.store(true, std::memory_order_release);
                    runs[k].ready.notify_one();
                }
            });
        }
        for (LineRun& run : runs) {
            run.ready.wait(false, std::memory_order_acquire);
            // The run's lines stay where they are, for the stored rows to keep.
            const std::string& runLines = *run.lines;
            std::vector<std::unique_ptr<std::string>> kept;
            kept.push_back(std::move(run.lines));
            edit.KeepLines(std::move(kept));
            constexpr std::size_t kAhead = 16;
            for (std::size_t i = 0; i < run.rows.size(); ++i) {
                if (i + kAhead < run.rows.size()) edit.Prefetch(run.rows[i + kAhead].name);
                const LineRun::Row& r = run.rows[i];
                ImportRow row;
                row.row = r.row;
                row.line = r.line;
                if (r.prepared) {
                    row.cells[kName] = r.name;
                    row.prepared = true;
                    row.record = std::string_view(runLines).substr(r.at, r.size);
                } else {
                    row.cells = run.cellsOf[r.at];
                }
                store(row);
            }
            if (run.badRow) throw CommandFailed(*run.badRow);
            if (run.restAt) storeRest(run.text.substr(*run.restAt), run.restRow);
        }
    } else {
        std::array<ImportBatch, 2> batches;
        bool more = ReadBatch(reader, columns, csv, inputName, batches[0]);
        for (std::size_t k = 0;; k ^= 1) {
            ImportBatch& current = batches[k];
            ImportBatch& next = batches[k ^ 1];
            next.Clear();
            bool nextMore = false;
            {
                RowPreparation preparation(current, columns.present, edit,
                                           options.allowEmptyPassword);
                if (more) nextMore = ReadBatch(reader, columns, csv, inputName, next);
                preparation.Finish();
            }
            edit.KeepLines(std::move(current.prepared));
            current.prepared.clear();
            // A look-up of a name not seen for a while waits on memory: started a few rows ahead.
            constexpr std::size_t kAhead = 16;
            for (std::size_t i = 0; i < current.rows.size(); ++i) {
                if (i + kAhead < current.rows.size())
                    edit.Prefetch(current.rows[i + kAhead].cells[kName]);
                store(current.rows[i]);
            }
            if (current.badRow) throw CommandFailed(*current.badRow);
            if (!more) break;
            more = nextMore;
        }
    }
    const std::size_t imported = rowOfStored.size();
    if (!reader.error().empty()) {
        throw CommandFailed(Fill(Utf8(CliTr::tr("%1: row %2 (line %3): %4")),
                                 {inputName, std::to_string(reader.errorRow()),
                                  std::to_string(reader.errorLine()), reader.error()}));
    }
    // Every user has the record it would get: a state already reached is no change, as
    // for user update.
    if (!edit.ChangesRecords()) {
        PrintDone(Fill(Utf8(CliTr::tr("nothing to change in %1\n")), {usersFile}));
        return;
    }
    if (options.dryRun) {
        PrintOut(Fill(Utf8(CliTr::tr(
                          "%1 users would be imported into %2; nothing was written (--dry-run)\n")),
                      {std::to_string(imported), usersFile}));
        return;
    }
    session.WriteChanges();
    PrintDone(Fill(Utf8(CliTr::tr("%1 users imported into %2\n")),
                   {std::to_string(imported), usersFile}));
}

}  // namespace ftpd::cli
