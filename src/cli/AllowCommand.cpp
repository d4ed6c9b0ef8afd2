#include <CLI/CLI.hpp>

#include <memory>

#include "cli/Catalogue.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DataFileChoice.h"
#include "cli/Errors.h"
#include "cli/Json.h"
#include "cli/ModelTexts.h"
#include "cli/UserSession.h"
#include "formats/AllowList.h"
#include "formats/LineList.h"
#include "models/UserManagerFiles.h"

namespace ftpd::cli {
namespace {

struct AllowOptions {
    std::optional<std::string> usersFile;
    std::optional<std::string> allowFile;
    std::string user;
    std::string address;
    bool json = false;

    void AddFileOptions(CLI::App& command) {
        command.add_option("--users-file", usersFile,
                           Tr("The users and groups file (*.user); by default the one "
                              "*.user file of the current folder"))
            ->type_name("FILE");
        command.add_option("--allow-file", allowFile,
                           Tr("The IP allowing file (*.allow); by default the one *.allow "
                              "file of the current folder"))
            ->type_name("FILE");
    }
    std::string Users() const { return RequiredDataFile(usersFile, "*.user", "--users-file"); }
    std::string Allow() const {
        return RequiredDataFile(allowFile, "*.allow", "--allow-file");
    }
};

int RunAdd(const AllowOptions& options) {
    UserSession session(options.Users(), options.Allow(), options.user, {.changeAllow = true});
    session.RequireUser(options.user);
    if (session.state().allowLines.Contains(FormatAllowEntry(options.user, options.address))) {
        PrintOut(Fill(Tr("{0} may connect from {1} already; nothing was written\n"),
                      {options.user, options.address}));
        return kExitOk;
    }
    UserManagerForm form = session.CurrentForm();
    form.address = options.address;
    if (options.address.empty()) throw UsageError(Tr("the address is empty"));
    if (!ReportUserManagerOutcome(session.model().AddAddress(form))) return kExitFailure;
    if (!session.WriteChanges()) return kExitFailure;
    PrintOut(Fill(Tr("{0} may connect from {1} (written to {2})\n"),
                  {options.user, options.address, session.state().allowFilePath}));
    return kExitOk;
}

int RunDelete(const AllowOptions& options) {
    UserSession session(options.Users(), options.Allow(), options.user, {.changeAllow = true});
    session.RequireUser(options.user);
    if (!session.state().allowLines.Contains(FormatAllowEntry(options.user, options.address))) {
        // The dialog removes only the user's own entries: a bare address is listed under
        // every user and stays.
        if (session.state().allowLines.Contains(options.address)) {
            throw CommandFailed(Fill(Tr("{0} is an entry of its own in {1}, listed under "
                                        "every user; it is not removed for one user"),
                                     {options.address, session.state().allowFilePath}));
        }
        throw CommandFailed(Fill(Tr("{0} has no address {1} in {2}"),
                                 {options.user, options.address,
                                  session.state().allowFilePath}));
    }
    UserManagerForm form = session.CurrentForm();
    form.address = options.address;
    if (!ReportUserManagerOutcome(session.model().DeleteAddress(form))) return kExitFailure;
    if (!session.WriteChanges()) return kExitFailure;
    PrintOut(Fill(Tr("{0} may no longer connect from {1} (written to {2})\n"),
                  {options.user, options.address, session.state().allowFilePath}));
    return kExitOk;
}

int RunList(const AllowOptions& options) {
    if (!options.user.empty()) {
        UserSession session(options.Users(), options.Allow(), options.user,
                            {.addresses = true});
        session.RequireUser(options.user);
        const auto& addresses = session.model().Addresses().Entries();
        if (options.json) {
            Json out = Json::MakeObject();
            out.Set("user", options.user);
            Json& list = out.Set("addresses", Json::MakeArray());
            for (const auto& address : addresses) list.Push(address);
            PrintOut(out.Dump());
        } else {
            std::string text;
            for (const auto& address : addresses) text += address + "\n";
            PrintOut(text);
        }
        return kExitOk;
    }
    // Every entry, in the order of the file as the dialog keeps it.
    const std::string allowFile = options.Allow();
    LineList lines;
    if (const auto longLine = ReadDataFile(allowFile, lines))
        PrintWarning(LongLineText(*longLine, false));
    Json out = Json::MakeArray();
    std::string text;
    for (std::string_view entry : lines) {
        const auto at = entry.find('@');
        const std::string_view user = at == std::string_view::npos ? "" : entry.substr(0, at);
        std::string_view address = at == std::string_view::npos ? entry : entry.substr(at + 1);
        address = address.substr(0, address.find('@'));
        if (options.json) {
            Json item = Json::MakeObject();
            item.Set("user", at == std::string_view::npos ? Json() : Json(user));
            item.Set("address", address);
            out.Push(std::move(item));
        } else {
            text += (at == std::string_view::npos ? std::string(Tr("(every user)"))
                                                  : std::string(user)) +
                    "\t" + std::string(address) + "\n";
        }
    }
    PrintOut(options.json ? out.Dump() : text);
    return kExitOk;
}

}  // namespace

void AddAllowCommand(CLI::App& app, CommandContext& context) {
    CLI::App* allow = AddSubcommand(
        app, "allow", Tr("Add, delete and list the addresses users may connect from"));
    allow->require_subcommand(1);

    auto add = std::make_shared<AllowOptions>();
    CLI::App* addCommand = AddSubcommand(
        *allow, "add",
        Tr("Let a user connect from an address: a full IPv4 address, or its leading part "
           "ending with a dot (192.52.62. for 192.52.62.*)"));
    addCommand->add_option("USER", add->user, Tr("A user of the users file"))->required();
    addCommand->add_option("ADDRESS", add->address, Tr("The address"))->required();
    add->AddFileOptions(*addCommand);
    addCommand->callback([add, &context] { context.status = RunAdd(*add); });

    auto remove = std::make_shared<AllowOptions>();
    CLI::App* deleteCommand =
        AddSubcommand(*allow, "delete", Tr("Remove an address from a user"));
    deleteCommand->add_option("USER", remove->user, Tr("A user of the users file"))->required();
    deleteCommand->add_option("ADDRESS", remove->address, Tr("The address"))->required();
    remove->AddFileOptions(*deleteCommand);
    deleteCommand->callback([remove, &context] { context.status = RunDelete(*remove); });

    auto list = std::make_shared<AllowOptions>();
    CLI::App* listCommand = AddSubcommand(
        *allow, "list",
        Tr("List the addresses of one user (sorted, entries for every user included), or "
           "every entry of the file"));
    listCommand->add_option("USER", list->user, Tr("A user of the users file"));
    list->AddFileOptions(*listCommand);
    listCommand->add_flag("--json", list->json, Tr("Print as JSON"));
    listCommand->callback([list, &context] { context.status = RunList(*list); });
}

}  // namespace ftpd::cli
