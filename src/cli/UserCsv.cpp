#include "cli/UserCsv.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <memory>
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
#include "cli/UserSession.h"
#include "lists/AsciiCase.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/UserRecord.h"
#include "models/UserManagerFiles.h"

namespace ftpd::cli {
namespace {
namespace fs = std::filesystem;

// The header row: the fourteen fields of a user record, in record order.
constexpr std::array<const char*, 14> kColumns = {
    "name",           "level",        "password", "group",      "account_allowed",
    "download_limit", "upload_limit", "ratio",    "max_logins", "ip_check_disabled",
    "downloaded",     "uploaded",     "note",     "language"};

enum Column {
    kName,
    kLevel,
    kPassword,
    kGroup,
    kAllowed,
    kDownloadLimit,
    kUploadLimit,
    kRatio,
    kMaxLogins,
    kIpCheckDisabled,
    kDownloaded,
    kUploaded,
    kNote,
    kLanguage
};

// A record of fewer than fourteen fields gets a new user's values for those it lacks.
UserRecord ParsePadded(std::string_view line) {
    const std::string defaults = FormatUserRecord(UserRecord{});
    std::size_t fields = 1;
    for (char c : line)
        if (c == ':') ++fields;
    if (fields >= kColumns.size()) return ParseUserRecord(line);
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields; ++i) at = defaults.find(':', at) + 1;
    std::string padded(line);
    padded += ':';
    padded.append(defaults, at, std::string::npos);
    return ParseUserRecord(padded);
}

std::vector<std::string> ExportFields(const UserRecord& r, bool withPassword) {
    const auto number = [](bool on, std::uint32_t value) { return std::to_string(on ? value : 0); };
    return {r.name,
            std::to_string(r.level),
            withPassword ? r.password : std::string(),
            r.group,
            r.accountAllowed ? "1" : "0",
            number(r.downloadLimitOn, r.downloadLimit),
            number(r.uploadLimitOn, r.uploadLimit),
            number(r.ratioOn, r.ratio),
            number(r.maxLoginsOn, r.maxLogins),
            r.ipCheckingDisabled ? "1" : "0",
            std::to_string(r.downloaded),
            std::to_string(r.uploaded),
            r.note,
            r.language};
}

struct ExportOptions {
    std::optional<std::string> usersFile;
    std::optional<std::string> output;
    bool withPasswords = false;
};

int RunExport(const ExportOptions& options) {
    UserSession session(RequiredDataFile(options.usersFile, "*.user", "--users-file"),
                        std::nullopt);
    std::unordered_map<std::string_view, std::string_view> firstRecord;
    for (std::string_view line : session.state().userLines)
        firstRecord.emplace(UserNameField(line), line);
    std::string csv = CsvRecord(std::vector<std::string>(kColumns.begin(), kColumns.end()));
    for (const std::string_view name : session.model().users().entries())
        csv += CsvRecord(ExportFields(ParsePadded(firstRecord.at(name)), options.withPasswords));
    if (!options.output || *options.output == "-") {
        PrintOut(csv);
    } else {
        // Passwords in plain text: readable by the owner only, like the users file, also when
        // the file was there before with a wider mode.
        WriteFileAtomically(
            *options.output, csv,
            options.withPasswords ? NewFileMode::AlwaysOwnerOnly : NewFileMode::Default);
    }
    return kExitOk;
}

struct ImportOptions {
    std::optional<std::string> usersFile;
    std::string input;
    bool dryRun = false;
    bool allowEmptyPassword = false;
};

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
// cell. The reason the row is refused, if it is.
std::optional<std::string> FormOfRow(const Cells& cells, const Present& present,
                                     UserSession& session, bool allowEmptyPassword,
                                     UserManagerForm& form) {
    const std::string_view name = cells[kName];
    if (name.empty()) return std::string(Utf8(UserNameEmptyText()));
    // The name first, as Add user checks it, before anything said about the user's fields.
    if (auto problem = CheckUserName(name)) return Utf8(FormatProblemText(*problem));
    const auto existing = session.model().HeldUserRecord(name);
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

int RunImport(const ImportOptions& options) {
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
    const auto lines = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
    UserSession session(usersFile, std::nullopt, std::string_view(),
                        {.changeUsers = true, .manyUsers = true, .moreUsers = lines});
    UserManagerModel& model = session.model();
    std::vector<int> rowOfStored;  // the row of each user stored, in order
    CsvRowView row;
    Cells cells;
    UserManagerForm form;
    while (reader.Next(row)) {
        // A blank line, or a spreadsheet's row left empty.
        if (std::all_of(row.fields.begin(), row.fields.end(),
                        [](std::string_view cell) { return cell.empty(); }))
            continue;
        if (row.fields.size() != columns.width) {
            throw CommandFailed(Fill(
                Utf8(CliTr::tr("%1: %2")),
                {inputName, RowError(row, Fill(Utf8(CliTr::tr("%1 fields, not %2 as the header")),
                                               {std::to_string(row.fields.size()),
                                                std::to_string(columns.width)}))}));
        }
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            cells[c] = columns.present[c] ? row.fields[columns.columnOf[c]] : std::string_view();
        // A name twice would replace itself.
        if (const auto first = model.StoredByThisCommand(cells[kName])) {
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: %2")),
                     {inputName,
                      RowError(row, Fill(Utf8(CliTr::tr("the user %1 is named again (first in row "
                                                        "%2); nothing was written")),
                                         {cells[kName], std::to_string(rowOfStored[*first])}))}));
        }
        if (const auto refused =
                FormOfRow(cells, columns.present, session, options.allowEmptyPassword, form))
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: %2")), {inputName, RowError(row, *refused)}));
        const UserManagerOutcome outcome = model.AddUser(form);
        for (const ModelNotice& notice : outcome.notices) {
            if (notice.warning()) continue;
            const std::string text = Utf8(RenderNotice(notice).text);
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1: %2")), {inputName, RowError(row, text)}));
        }
        rowOfStored.push_back(row.row);
    }
    const std::size_t imported = rowOfStored.size();
    if (!reader.error().empty()) {
        throw CommandFailed(Fill(Utf8(CliTr::tr("%1: row %2 (line %3): %4")),
                                 {inputName, std::to_string(reader.errorRow()),
                                  std::to_string(reader.errorLine()), reader.error()}));
    }
    if (options.dryRun) {
        PrintOut(Fill(Utf8(CliTr::tr(
                          "%1 users would be imported into %2; nothing was written (--dry-run)\n")),
                      {std::to_string(imported), usersFile}));
        return kExitOk;
    }
    if (!session.WriteChanges()) return kExitFailure;
    PrintDone(Fill(Utf8(CliTr::tr("%1 users imported into %2\n")),
                  {std::to_string(imported), usersFile}));
    return kExitOk;
}

}  // namespace

void AddUserCsvCommands(CLI::App& user, CommandContext& context) {
    auto exportOptions = std::make_shared<ExportOptions>();
    CLI::App* exportCommand = AddSubcommand(
        user, "export",
        Utf8(CliTr::tr(
            "Write the users as CSV, one header row naming the 14 fields; passwords are left "
            "out unless asked for")));
    exportCommand
        ->add_option("--users-file", exportOptions->usersFile,
                     Utf8(CliTr::tr("The users and groups file (*.user); by default the one "
                                    "*.user file of the current folder")))
        ->type_name("FILE");
    exportCommand
        ->add_option("-o,--output", exportOptions->output,
                     Utf8(CliTr::tr("Write to this file instead of standard output")))
        ->type_name("FILE");
    exportCommand->add_flag(
        "--with-passwords", exportOptions->withPasswords,
        Utf8(CliTr::tr("Include the passwords (plain text; an output file is made "
                       "readable by its owner only)")));
    exportCommand->callback(
        [exportOptions, &context] { context.status = RunExport(*exportOptions); });

    auto importOptions = std::make_shared<ImportOptions>();
    CLI::App* importCommand = AddSubcommand(
        user, "import",
        Utf8(CliTr::tr(
            "Add or replace users from CSV by the rules of Add user; the first bad row stops "
            "the import and nothing is written")));
    importCommand
        ->add_option("CSV-FILE", importOptions->input,
                     Utf8(CliTr::tr("The CSV file, or - for standard input")))
        ->required();
    importCommand
        ->add_option("--users-file", importOptions->usersFile,
                     Utf8(CliTr::tr("The users and groups file (*.user); by default the one "
                                    "*.user file of the current folder")))
        ->type_name("FILE");
    importCommand->add_flag(
        "--dry-run", importOptions->dryRun,
        Utf8(CliTr::tr("Check every row and say how many users would be imported, "
                       "writing nothing")));
    importCommand->add_flag(
        "--allow-empty-password", importOptions->allowEmptyPassword,
        Utf8(CliTr::tr("Let a new user whose password cell is empty, or who has no password "
                       "column, be created with an empty password")));
    importCommand->footer(Utf8(CliTr::tr(
        "The header names the fields name, level, password, group, account_allowed, "
        "download_limit, upload_limit, ratio, max_logins, ip_check_disabled, downloaded, "
        "uploaded, note and language, in any order and letter case; name is required, the "
        "others may be left out. A field left out takes the value Add user gives a new user, "
        "or keeps the value of a user the file has. An empty password keeps the password the "
        "user has; a new user with an empty password is refused unless "
        "--allow-empty-password. A byte-order mark before the header is skipped; a name given "
        "in two rows refuses the file.")));
    importCommand->callback(
        [importOptions, &context] { context.status = RunImport(*importOptions); });
}

}  // namespace ftpd::cli
