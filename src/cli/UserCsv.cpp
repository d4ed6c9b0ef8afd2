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
#include "formats/FileError.h"
#include "formats/FileIO.h"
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

// One row's cells, in record order.
using Cells = std::array<std::string_view, kColumns.size()>;

// Fills `form` from one row; the reason the row is refused, if it is.
std::optional<std::string> FormOfRow(const Cells& cells, UserSession& session,
                                     UserManagerForm& form) {
    form = NewUserForm();
    form.userName = cells[kName];
    if (form.userName.empty()) return std::string(Utf8(UserNameEmptyText()));

    const std::string_view level = cells[kLevel];
    if (level.empty() || level == "4" || level == "none") {
        form.level = -1;
    } else if (level.size() == 1 && level[0] >= '0' && level[0] <= '3') {
        form.level = level[0] - '0';
    } else if (const auto index = LevelIndex(level)) {
        form.level = *index;
    } else {
        return Fill(Utf8(CliTr::tr("level “%1” is not 0 to 4, root, super, normal, guest or none")),
                    {level});
    }
    const std::string_view language = cells[kLanguage];
    if (language.empty()) {
        form.language = -1;
    } else if (const auto index = LanguageIndex(language)) {
        form.language = *index;
    } else {
        return Fill(Utf8(CliTr::tr("language “%1” is not default, eng, cht, jpn or empty")),
                    {language});
    }
    for (const auto& [column, flag] : {std::pair{kAllowed, &form.accountAllowed},
                                       std::pair{kIpCheckDisabled, &form.ipCheckingDisabled}}) {
        const std::string_view cell = cells[column];
        if (cell != "0" && cell != "1")
            return Fill(Utf8(CliTr::tr("%1 must be 0 or 1, not “%2”")), {kColumns[column], cell});
        *flag = cell == "1";
    }
    const auto limit = [&](Column column, bool& on, std::string& text) {
        text = cells[column].empty() ? "0" : cells[column];
        on = text != "0";
    };
    const auto orZero = [](std::string_view cell) { return cell.empty() ? "0" : cell; };
    limit(kDownloadLimit, form.downloadLimitOn, form.downloadLimit);
    limit(kUploadLimit, form.uploadLimitOn, form.uploadLimit);
    limit(kRatio, form.ratioOn, form.ratio);
    limit(kMaxLogins, form.maxLoginsOn, form.maxLogins);
    form.downloaded = orZero(cells[kDownloaded]);
    form.uploaded = orZero(cells[kUploaded]);
    form.group = cells[kGroup];
    form.note = cells[kNote];
    form.password = cells[kPassword];
    // An export leaves passwords out: an empty cell keeps the password a user has.
    if (form.password.empty()) {
        if (const auto record = session.model().HeldUserRecord(form.userName))
            GetField(2, *record, form.password, ':');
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
    // The columns may come in any order; each of the fourteen once.
    std::array<std::size_t, 14> columnOf{};
    std::vector<bool> seen(kColumns.size(), false);
    for (std::size_t i = 0; i < header->fields.size(); ++i) {
        std::size_t match = kColumns.size();
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            if (header->fields[i] == kColumns[c]) match = c;
        if (match == kColumns.size() || seen[match]) {
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: row 1: “%2” is not a field of a user record, "
                                    "or it is named twice")),
                     {inputName, header->fields[i]}));
        }
        seen[match] = true;
        columnOf[match] = i;
    }
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if (!seen[c])
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1: row 1: the field “%2” is missing")),
                                     {inputName, kColumns[c]}));
    }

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
        if (row.fields.size() == 1 && row.fields[0].empty()) continue;  // a blank line
        if (row.fields.size() != kColumns.size()) {
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: %2")),
                     {inputName, RowError(row, Fill(Utf8(CliTr::tr("%1 fields, not 14")),
                                                    {std::to_string(row.fields.size())}))}));
        }
        for (std::size_t c = 0; c < kColumns.size(); ++c) cells[c] = row.fields[columnOf[c]];
        // A name twice would replace itself.
        if (const auto first = model.StoredByThisCommand(cells[kName])) {
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: %2")),
                     {inputName,
                      RowError(row, Fill(Utf8(CliTr::tr("the user %1 is named again (first in row "
                                                        "%2); nothing was written")),
                                         {cells[kName], std::to_string(rowOfStored[*first])}))}));
        }
        if (const auto refused = FormOfRow(cells, session, form))
            throw CommandFailed(
                Fill(Utf8(CliTr::tr("%1: %2")), {inputName, RowError(row, *refused)}));
        const UserManagerOutcome outcome = model.AddUser(form);
        if (outcome.notice && !outcome.notice->warning()) {
            const std::string text = Utf8(RenderNotice(*outcome.notice).text);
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
    importCommand->footer(Utf8(
        CliTr::tr("The header names the fields name, level, password, group, account_allowed, "
                  "download_limit, upload_limit, ratio, max_logins, ip_check_disabled, downloaded, "
                  "uploaded, note and language, in any order. An empty password keeps the password "
                  "the user has. A byte-order mark before the header is skipped; a name given in "
                  "two rows refuses the file.")));
    importCommand->callback(
        [importOptions, &context] { context.status = RunImport(*importOptions); });
}

}  // namespace ftpd::cli
