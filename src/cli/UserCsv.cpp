/*
 * Registers the `export` and `import` subcommands under `user` and carries out the export itself;
 * the import's callback hands its options to RunImport. Parsing the command line fills an options
 * struct shared with the subcommand's callback, which then does the work. An export opens a
 * session on the users file, takes the first record of each listed user, and turns it into one CSV
 * row under the header from kColumns. The text is complete before it goes to standard output or a
 * file.
 */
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
#include "cli/UserCsvColumns.h"
#include "cli/UserImport.h"
#include "cli/UserSession.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/UserRecord.h"
#include "lists/AsciiCase.h"
#include "models/UserManagerFiles.h"

namespace ftpd::cli {
namespace {
namespace fs = std::filesystem;

// The cells must stand in the order of kColumns, since the header is written from that table and
// nothing but position ties a cell to its name. Without passwords the cell stays, empty, so each
// row keeps the header's width; on import an empty cell keeps the password a user already has.
std::vector<std::string> ExportFields(const UserRecord& r, bool withPassword) {
    // A limit that is off is written as 0 whatever number the record holds: off with 500 gives
    // "0", on with 500 gives "500". The import reads "0" as off again.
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

void RunExport(const ExportOptions& options) {
    UserSession session(RequiredDataFile(options.usersFile, "*.user", "--users-file"),
                        std::nullopt);
    // Holds views, not copies, so the text behind them must outlive the map; the session is
    // declared before it and destroyed after it.
    std::unordered_map<std::string_view, std::string_view> firstRecord;
    // emplace leaves an existing key alone, so of several records with one name the first is
    // exported.
    for (std::string_view line : session.state().userLines)
        firstRecord.emplace(UserNameField(line), line);
    std::string csv = CsvRecord(std::vector<std::string>(kColumns.begin(), kColumns.end()));
    // Rows follow the model's user list, not the order of lines in the file. A listed name without
    // a line makes at() throw, before any output is written.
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
}

}  // namespace

void AddUserCsvCommands(CLI::App& user) {
    // CLI11 keeps references to these members and writes to them while parsing, after this
    // function has returned. The callback's copy of the shared pointer keeps the struct alive
    // until then.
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
    exportCommand->callback([exportOptions] { RunExport(*exportOptions); });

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
    // A dry run goes through the same rows and refusals as a real import and returns just before
    // the changes are written.
    importCommand->add_flag(
        "--dry-run", importOptions->dryRun,
        Utf8(CliTr::tr("Check every row and say how many users would be imported, "
                       "writing nothing")));
    // Matters only for names the file lacks.
    importCommand->add_flag(
        "--allow-empty-password", importOptions->allowEmptyPassword,
        Utf8(CliTr::tr("Let a new user whose password cell is empty, or who has no password "
                       "column, be created with an empty password")));
    // The field names are spelled out in this text, not taken from kColumns, so a change to that
    // table has to be repeated here.
    importCommand->footer(Utf8(CliTr::tr(
        "The header names the fields name, level, password, group, account_allowed, "
        "download_limit, upload_limit, ratio, max_logins, ip_check_disabled, downloaded, "
        "uploaded, note and language, in any order and letter case; name is required, the "
        "others may be left out. A field left out takes the value Add user gives a new user, "
        "or keeps the value of a user the file has. An empty password keeps the password the "
        "user has; a new user with an empty password is refused unless "
        "--allow-empty-password. A byte-order mark before the header is skipped; a name given "
        "in two rows refuses the file.")));
    importCommand->callback([importOptions] { RunImport(*importOptions); });
}

}  // namespace ftpd::cli
