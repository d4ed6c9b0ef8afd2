// `ftpdconf apply FILE`: a server brought to the state a file describes, by the commands an
// administrator would type, in one locked step (see StatePlan.h, formats/StagedFiles.h).
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/ServerState.h"
#include "cli/StateExport.h"
#include "cli/StatePlan.h"
#include "formats/ChangeRecord.h"
#include "formats/FileError.h"
#include "formats/FileLockSet.h"
#include "formats/StagedFiles.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace {

// Ends the stage however the command ends: nothing staged is written after a failure.
struct StageGuard {
    StageGuard() { OpenStage(); }
    ~StageGuard() { DiscardStage(); }
    StageGuard(const StageGuard&) = delete;
    StageGuard& operator=(const StageGuard&) = delete;
};

// Runs one planned command as ftpdconf would run it typed, its failure told with the line
// of the state file it comes from.
void RunPlanned(const ServerState& state, const PlannedCommand& step) {
    CLI::App app;
    // Only the command the step runs: a state of thousands of users is as many steps.
    const std::string& command = step.arguments.front();
    if (command == "design") AddDesignCommand(app);
    if (command == "user") AddUserCommand(app, step.arguments.at(1));
    if (command == "allow") AddAllowCommand(app);
    if (command == "vfs") AddVfsCommand(app);
    app.require_subcommand(1);
    std::vector<std::string> arguments(step.arguments.rbegin(), step.arguments.rend());
    const StdinLine password(step.password);
    // The key of the file the refusal names, else the entry the command comes from.
    const auto at = [&](std::string text) {
        int line = step.line;
        for (const PlannedCommand::Origin& origin : step.origins) {
            const std::size_t found = text.find(origin.option);
            if (found == std::string::npos) continue;
            const std::size_t end = found + origin.option.size();
            if (end < text.size() &&
                (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-'))
                continue;  // --timeout in --timeout-seconds
            text.replace(found, origin.option.size(), origin.key);
            line = origin.line;
            break;
        }
        return Fill("%1:%2: %3", {state.file, std::to_string(line), text});
    };
    try {
        app.parse(arguments);
    } catch (const CLI::Error& e) {
        throw CommandFailed(at(e.what()));
    } catch (const FileError& e) {
        throw CommandFailed(at(Utf8(FileErrorText(e))));
    } catch (const CommandError& e) {
        // The step's own lines (its notices) come as they are; the message that ends them
        // names the line of the state file. A misuse of the step is the file's failure.
        const std::string message =
            *e.what() != '\0' ? std::string(e.what())
                              : Utf8(CliTr::tr("refused as told above; nothing was written"));
        throw CommandError(e.status() == kExitExists ? kExitExists : kExitFailure, at(message),
                           e.lines());
    } catch (const std::runtime_error& e) {
        throw CommandFailed(at(e.what()));
    }
}

void RunApply(const std::string& file, bool json) {
    const ServerState state = ReadStateFile(file);
    // The commands work as in the server's folder: their defaults name files there.
    if (::chdir(state.folder.c_str()) != 0) {
        throw CommandFailed(
            Utf8(FileErrorText(FileError(FileError::Operation::Read, state.folder, errno))));
    }
    const std::vector<FileLock> locks = LockFiles([&] {
        std::vector<std::filesystem::path> paths;
        for (const std::string& path : FilesToLock(state)) paths.emplace_back(path);
        return paths;
    }());
    // The stage compares and diffs the whole files, so their bytes are kept.
    SetChangeRules({CurrentChangeRules().dryRun, true});
    // Nothing is said of a step before every step has gone through.
    HoldDoneText();
    std::size_t steps = 0;
    {
        StageGuard stage;
        if (const auto design = PlanDesign(state)) {
            const std::vector<std::string> kept = DataFilesDesignKeeps(state);
            RunPlanned(state, *design);
            for (const std::string& data : kept) Unstage(data);
            ++steps;
        }
        const ServerFiles files = FilesOfDefinition(state);
        for (const PlannedCommand& step : PlanData(state, files)) {
            RunPlanned(state, step);
            ++steps;
        }
        if (!CurrentChangeRules().dryRun) {
            if (const auto failure = CommitStage()) {
                std::string text = Utf8(FileErrorText(failure->error)) + " ";
                if (failure->notPutBack.empty()) {
                    text +=
                        Utf8(CliTr::tr("Nothing was changed: the files written before were "
                                       "put back."));
                } else {
                    std::string names;
                    for (const std::string& name : failure->notPutBack)
                        names += (names.empty() ? "" : ", ") + name;
                    text += Fill(Utf8(CliTr::tr("These files were written and could not be put "
                                                "back: %1")),
                                 {names});
                }
                throw CommandFailed(text);
            }
        }
    }
    if (!AnyFileChanged()) {
        ReplaceDoneText(
            Fill(Utf8(CliTr::tr("%1: the server is in this state already\n")), {state.file}));
        if (!json) PrintOut(DoneSoFar());
        return;
    }
    ReplaceDoneText(DoneSoFar() + Fill(Utf8(CliTr::tr("%1 applied to %2 (%3 commands)\n")),
                                       {state.file, state.definition.text, std::to_string(steps)}));
    if (!json) PrintOut(DoneSoFar());
}

}  // namespace

void AddApplyCommand(CLI::App& app) {
    auto file = std::make_shared<std::string>();
    // --json is the program's option, which may stand before or after the command.
    auto json = std::make_shared<bool>(false);
    CLI::App* apply = AddSubcommand(
        app, "apply",
        Utf8(CliTr::tr("Bring a server to the state a YAML or JSON file describes: its settings, "
                       "users, groups, addresses and mount points, by the rules of the other "
                       "commands; every file is prepared before any is written")));
    apply->add_option("FILE", *file, Utf8(CliTr::tr("The state file; - for standard input")))
        ->required();
    apply->footer(Utf8(CliTr::tr(
        "Users, addresses and mount points the file does not name stay, unless their list says "
        "“exclusive: true”. A second run with the same file changes nothing. See "
        "server-state.example.yaml and server-state.schema.json in the documentation.")));
    apply->callback([file, json, &app] {
        *json = app.get_option("--json")->count() > 0;
        RunApply(*file, *json);
    });

    auto exportOptions = std::make_shared<ExportStateOptions>();
    CLI::App* exportState = AddSubcommand(
        app, "export-state",
        Utf8(CliTr::tr("Print the state file of an existing server, which apply takes back "
                       "unchanged")));
    exportState
        ->add_option("DEFINITION", exportOptions->definition,
                     Utf8(CliTr::tr("The server's definition file (*.ftpd)")))
        ->required();
    exportState->add_flag("--with-passwords", exportOptions->withPasswords,
                          Utf8(CliTr::tr("Write the passwords (plain text) instead of "
                                         "“password_unchanged: true”")));
    exportState->callback([exportOptions] { RunExportState(*exportOptions); });
}

}  // namespace ftpd::cli
