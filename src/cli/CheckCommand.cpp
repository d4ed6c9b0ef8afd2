/*
 * Puts the `check` subcommand on the command line and runs it: the definition file goes to
 * CheckServer, and the findings come back as a JSON object or as one line of text each.
 * AddCheckCommand only registers the options and a callback; RunCheck does the work once the
 * arguments are parsed. The output is printed before a failing result is thrown as a CommandError,
 * so the findings appear whatever the exit status.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>

#include "cli/Catalogue.h"
#include "cli/Check.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/Json.h"

namespace ftpd::cli {
namespace {

struct CheckOptions {
    std::string definitionFile;
    bool json = false;
};

void RunCheck(const CheckOptions& options) {
    const std::vector<Finding> findings = CheckServer(options.definitionFile);
    // Warnings are reported, but only what the server trips on fails the check.
    const bool clean =
        std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return !f.warning; });
    // The JSON keeps its shape when nothing was found: `findings` is then an empty array and
    // `clean` is true. With warnings alone `clean` is true as well, although the array holds
    // items.
    if (options.json) {
        Json out = Json::MakeObject();
        out.Set("definition", options.definitionFile);
        out.Set("clean", clean);
        Json& list = out.Set("findings", Json::MakeArray());
        for (const Finding& f : findings) {
            Json item = Json::MakeObject();
            item.Set("file", f.file);
            item.Set("line", f.line);
            item.Set("code", f.code);
            item.Set("severity", f.warning ? "warning" : "error");
            item.Set("message", f.message);
            list.Push(std::move(item));
        }
        PrintOut(out.Dump());
    } else if (findings.empty()) {
        PrintOut(Fill(Utf8(CliTr::tr("%1: no findings\n")), {options.definitionFile}));
    } else {
        std::string text;
        for (const Finding& f : findings) {
            text += f.file;
            if (f.line > 0) text += ":" + std::to_string(f.line);
            text += ": ";
            if (f.warning) text += Utf8(CliTr::tr("warning: "));
            text += f.message + "\n";
        }
        PrintOut(text);
    }
    // The findings are the output: a failed check has nothing more to say.
    if (!clean) throw CommandError(kExitFailure, {});
}

}  // namespace

void AddCheckCommand(CLI::App& app) {
    // The callback holds a share of the options, since the parser writes to them and RunCheck
    // reads them after this function has returned.
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = AddSubcommand(
        app, "check",
        Utf8(CliTr::tr("Check a definition file and the virtual file system, users and IP allowing "
                       "files it names for what the FTP server would trip on")));
    check
        ->add_option("FILE", options->definitionFile,
                     Utf8(CliTr::tr("The server definition file (*.ftpd)")))
        ->required();
    check->add_flag("--json", options->json, Utf8(CliTr::tr("Print the findings as JSON")));
    check->footer(
        Utf8(CliTr::tr("Exit status: 0 when nothing was found or only warnings (marked "
                       "“warning:”: the server accepts them, but they are most likely not what "
                       "was meant), 1 with other findings, 2 on a usage error. Relative file "
                       "names in the definition are taken from its folder.")));
    check->callback([options] { RunCheck(*options); });
}

}  // namespace ftpd::cli
