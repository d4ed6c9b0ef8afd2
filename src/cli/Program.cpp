#include "cli/Program.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "cli/Catalogue.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/Language.h"
#include "cli/ModelTexts.h"
#include "formats/FileError.h"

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
    const std::pair<const char*, const char*> labels[] = {
        {"Usage", Tr("Usage")},           {"OPTIONS", Tr("OPTIONS")},
        {"SUBCOMMAND", Tr("SUBCOMMAND")}, {"SUBCOMMANDS", Tr("SUBCOMMANDS")},
        {"REQUIRED", Tr("REQUIRED")},     {"Positionals", Tr("Positionals")},
        {"Needs", Tr("Needs")},           {"Excludes", Tr("Excludes")},
        {"Env", Tr("Env")},
    };
    for (const auto& [label, text] : labels) formatter->label(label, text);
    formatter->column_width(34);
    app.formatter(formatter);
    app.option_defaults()->group(Tr("Options"));
}

std::string FailureMessage(const CLI::App*, const CLI::Error& e) {
    return std::string("ftpdconf: ") + e.what() + "\n" +
           Tr("Run with --help for more information.") + "\n";
}

}  // namespace

int RunProgram(int argc, char** argv) {
    SetLanguage(LanguageFromEnvironment());

    CLI::App app(Tr("Designs and edits the FTP server's definition, virtual file system, "
                    "users and IP allowing files from the command line."),
                 "ftpdconf");
    LocaliseHelp(app);
    app.set_help_flag("-h,--help", Tr("Print this help and exit"));
    app.set_version_flag("--version", std::string("ftpdconf ") + FTPD_VERSION,
                         Tr("Print the version and exit"));
    app.require_subcommand(1);
    app.failure_message(FailureMessage);
    app.footer(Tr("Run \"ftpdconf COMMAND --help\" for the options of a command."));

    CommandContext context;
    AddDesignCommand(app, context);
    AddCheckCommand(app, context);
    AddUserCommand(app, context);
    AddAllowCommand(app, context);
    AddVfsCommand(app, context);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    } catch (const UsageError& e) {
        std::cerr << "ftpdconf: " << e.what() << '\n'
                  << Tr("Run with --help for more information.") << '\n';
        return kExitUsage;
    } catch (const CommandFailed& e) {
        PrintError(e.what());
        return kExitFailure;
    } catch (const FileError& e) {
        PrintError(FileErrorText(e));
        return kExitFailure;
    } catch (const std::exception& e) {
        PrintError(e.what());
        return kExitFailure;
    }
    return context.status;
}

}  // namespace ftpd::cli
