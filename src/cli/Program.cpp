#include "cli/Program.h"

#include <CLI/CLI.hpp>

#include <clocale>
#include <iostream>
#include <memory>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/Language.h"
#include "cli/Reports.h"
#include "cli/Suggest.h"
#include "formats/FileError.h"
#include "formats/OpenFolder.h"
#include "texts/ModelTexts.h"
#include "texts/UiLanguage.h"

namespace ftpd::cli {
namespace {

// Help without CLI11's "{false}" after the "--no-" half of a switch.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        std::string name = CLI::Formatter::make_option_name(option, positional);
        for (std::size_t at; (at = name.find("{false}")) != std::string::npos;) name.erase(at, 7);
        return name;
    }
};

// CLI11 writes a few words of its own into every help text; these carry them over.
void LocaliseHelp(CLI::App& app) {
    auto formatter = std::make_shared<HelpFormatter>();
    const std::pair<const char*, std::string> labels[] = {
        {"Usage", Utf8(CliTr::tr("Usage"))},
        {"OPTIONS", Utf8(CliTr::tr("OPTIONS"))},
        {"SUBCOMMAND", Utf8(CliTr::tr("SUBCOMMAND"))},
        {"SUBCOMMANDS", Utf8(CliTr::tr("SUBCOMMANDS"))},
        {"REQUIRED", Utf8(CliTr::tr("REQUIRED"))},
        {"Positionals", Utf8(CliTr::tr("Positionals"))},
        {"Needs", Utf8(CliTr::tr("Needs"))},
        {"Excludes", Utf8(CliTr::tr("Excludes"))},
        {"Env", Utf8(CliTr::tr("Env"))},
    };
    for (const auto& [label, text] : labels) formatter->label(label, text);
    formatter->column_width(34);
    app.formatter(formatter);
    app.option_defaults()->group(Utf8(CliTr::tr("Options")));
}

std::string FailureMessage(const CLI::App* app, const CLI::Error& e) {
    // A mistyped command or option: what it may have meant says more than CLI11's words.
    const std::string suggestion = app != nullptr ? SuggestionFor(*app) : std::string();
    return std::string("ftpdconf: ") + (suggestion.empty() ? std::string(e.what()) : suggestion) +
           "\n" + Utf8(CliTr::tr("Run with --help for more information.")) + "\n";
}

// Says on standard error why the command did not go through; returns its exit status.
int PrintFailure(const CommandError& error) {
    for (const CommandError::Line& line : error.lines()) {
        switch (line.kind) {
        case CommandError::Line::Error: PrintError(line.text); break;
        case CommandError::Line::Warning: PrintWarning(line.text); break;
        case CommandError::Line::Notice: PrintNotice(line.text); break;
        }
    }
    const std::string_view message = error.what();
    if (error.status() == kExitUsage) {
        DropHeldWarnings();
        std::cerr << "ftpdconf: " << message << '\n'
                  << Utf8(CliTr::tr("Run with --help for more information.")) << '\n';
    } else if (!message.empty()) {
        PrintError(message);
    } else {
        // Its lines said it all: a warning after the last error shows, as after a command
        // that went on.
        PrintHeldWarnings();
    }
    return error.status();
}

}  // namespace

int RunProgram(int argc, char** argv) {
    // The catalogues are the wizard's: Qt's translators need an application object.
    QCoreApplication qt(argc, argv);
    // Qt sets the C library's locale from the environment; the commands compare and print
    // bytes as the C locale does, whatever the language of the texts.
    std::setlocale(LC_ALL, "C");
    InstallTranslators(qt, LanguageFromEnvironment() == Language::TraditionalChinese);

    CLI::App app(
        Utf8(CliTr::tr("Designs and edits the FTP server's definition, virtual file system, "
                       "users and IP allowing files from the command line.")),
        "ftpdconf");
    LocaliseHelp(app);
    app.set_help_flag("-h,--help", Utf8(CliTr::tr("Print this help and exit")));
    app.set_version_flag("--version", std::string("ftpdconf ") + FTPD_VERSION,
                         Utf8(CliTr::tr("Print the version and exit")));
    app.require_subcommand(1);
    app.failure_message(FailureMessage);
    app.footer(Utf8(CliTr::tr("Run “ftpdconf COMMAND --help” for the options of a command.")));

    // Run as root: files in folders other users can change (see formats/OpenFolder.h).
    bool allowUnsafeFolder = false;
    const auto setOpenFolderRules = [&allowUnsafeFolder] {
        SetOpenFolderRules({allowUnsafeFolder, [](const std::filesystem::path& file) {
                                PrintWarning(Utf8(OpenFolderWarningText(file)));
                            }});
    };
    setOpenFolderRules();
    // Options of the program may also stand after the command, where a script puts them.
    app.fallthrough();
    app.add_flag_callback(
        "--allow-unsafe-folder",
        [&] {
            allowUnsafeFolder = true;
            setOpenFolderRules();
        },
        Utf8(CliTr::tr("Run as root, write the users file also into a folder that other "
                       "users can change (they could replace it there)")));

    ChangeReportOptions changeOptions;
    AddChangeOptions(app, changeOptions);

    AddDesignCommand(app);
    AddCheckCommand(app);
    AddUserCommand(app);
    AddAllowCommand(app);
    AddVfsCommand(app);
    AddApplyCommand(app);

    const int status = [&] {
        try {
            app.parse(argc, argv);
            PrintHeldWarnings();
            // Inside: a summary that cannot be written fails as any other output does.
            ReportChanges(changeOptions, {argv + 1, argv + argc});
        } catch (const CLI::CallForHelp& e) {
            return app.exit(e);
        } catch (const CLI::CallForAllHelp& e) {
            return app.exit(e);
        } catch (const CLI::CallForVersion& e) {
            return app.exit(e);
        } catch (const CLI::ParseError& e) {
            app.exit(e);
            return kExitUsage;
        } catch (const CommandError& e) {
            return PrintFailure(e);
        } catch (const FileError& e) {
            PrintError(Utf8(FileErrorText(e)));
            return kExitFailure;
        } catch (const std::exception& e) {
            PrintError(e.what());
            return kExitFailure;
        }
        return kExitOk;
    }();
    // However the command worded its failure, the way out is the program's to tell.
    if (status != kExitOk && SecretRefusedInOpenFolder())
        PrintNotice(Utf8(CliTr::tr("--allow-unsafe-folder writes it there all the same.")));
    // Whatever printed it (help, the version), output that could not be written is a
    // failure: a listing saved on a full disk must not look complete.
    if (!FlushOutput() && status == kExitOk) {
        PrintError(OutputFailedText());
        return kExitFailure;
    }
    return status;
}

}  // namespace ftpd::cli
