/*
 * Builds the `allow` command group, which adds, deletes and lists entries of the IP allowing file.
 * Each subcommand has its own options object, which parsing fills and the subcommand's callback
 * then hands to a Run function. Adding and deleting go through an AllowEditSession: the user is
 * required first, the edit is made in the session, its notices are reported, and only then are the
 * changes written. Listing writes nothing, and takes one of two paths depending on whether a user
 * was named.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DataFileChoice.h"
#include "cli/Errors.h"
#include "cli/Json.h"
#include "cli/Reports.h"
#include "cli/UserSession.h"
#include "formats/AllowList.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "models/UserManagerFiles.h"

namespace ftpd::cli {
namespace {

// The one set of options serves the three subcommands. Listing leaves address empty, and only
// listing offers json.
struct AllowOptions {
    std::optional<std::string> usersFile;
    std::optional<std::string> allowFile;
    std::string user;
    std::string address;
    bool json = false;

    // CLI11 keeps references to these members and fills them while parsing, so the object must
    // stay alive at the same address until then. An option not given leaves its optional empty,
    // which is how RequiredDataFile can tell it from a typed name.
    void AddFileOptions(CLI::App& command) {
        command
            .add_option("--users-file", usersFile,
                        Utf8(CliTr::tr("The users and groups file (*.user); by default the one "
                                       "*.user file of the current folder")))
            ->type_name("FILE");
        command
            .add_option("--allow-file", allowFile,
                        Utf8(CliTr::tr("The IP allowing file (*.allow); by default the one *.allow "
                                       "file of the current folder")))
            ->type_name("FILE");
    }
    std::string users() const { return RequiredDataFile(usersFile, "*.user", "--users-file"); }
    std::string Allow() const { return RequiredDataFile(allowFile, "*.allow", "--allow-file"); }
};

void RunAdd(const AllowOptions& options) {
    AllowEditSession session(options.users(), options.Allow(), options.user, options.address);
    session.RequireUser(options.user);
    // ADDRESS is required on the command line, but an argument typed as "" can still arrive here.
    if (options.address.empty()) throw UsageError(Utf8(CliTr::tr("the address is empty")));
    // Refused by the dialog's rule even when an older entry already holds it.
    if (auto problem = CheckAddress(options.address))
        ReportNotices({ModelNotice::Of(std::move(*problem))});
    if (session.edit().HoldsEntry()) {
        PrintDone(Fill(Utf8(CliTr::tr("%1 may connect from %2 already; nothing was written\n")),
                      {options.user, options.address}));
        return;
    }
    // Notices come before the write: if reporting them throws, WriteChanges is not reached.
    ReportNotices(session.edit().AddAddress().notices);
    session.WriteChanges();
    PrintDone(Fill(Utf8(CliTr::tr("%1 may connect from %2 (written to %3)\n")),
                  {options.user, options.address, session.allowFile()}));
}

void RunDelete(const AllowOptions& options) {
    AllowEditSession session(options.users(), options.Allow(), options.user, options.address);
    session.RequireUser(options.user);
    // The user's own entry is looked for first. When it is there, it is deleted without asking
    // about a bare address; a bare address alone is a failure, and neither of them counts as
    // success.
    if (!session.edit().HoldsEntry()) {
        // The dialog removes only the user's own entries: a bare address is listed under
        // every user and stays.
        if (session.edit().HoldsBareAddress()) {
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1 is an entry of its own in %2, listed under "
                                                    "every user; it is not removed for one user")),
                                     {options.address, session.allowFile()}));
        }
        // Gone already: a state already reached, as when a script runs the delete twice.
        PrintDone(Fill(Utf8(CliTr::tr("%1 has no address %2 in %3; nothing to change\n")),
                       {options.user, options.address, session.allowFile()}));
        return;
    }
    ReportNotices(session.edit().DeleteAddress().notices);
    session.WriteChanges();
    PrintDone(Fill(Utf8(CliTr::tr("%1 may no longer connect from %2 (written to %3)\n")),
                  {options.user, options.address, session.allowFile()}));
}

void RunList(const AllowOptions& options) {
    // An empty user selects the whole file, so USER typed as "" lists the same as USER left out.
    if (!options.user.empty()) {
        UserSession session(options.users(), options.Allow(), options.user);
        session.RequireUser(options.user);
        const auto& addresses = session.model().addresses().entries();
        if (options.json) {
            Json out = Json::MakeObject();
            out.Set("user", options.user);
            // Set returns the array stored inside out, so the pushes below show up in out.Dump().
            Json& list = out.Set("addresses", Json::MakeArray());
            for (const auto address : addresses) list.Push(std::string(address));
            PrintOut(out.Dump());
        } else {
            std::string text;
            for (const auto address : addresses) text.append(address).append("\n");
            PrintOut(text);
        }
        return;
    }
    // Every entry, in the order of the file as the dialog keeps it.
    const std::string allowFile = options.Allow();
    // Only the allow file is looked up on this path, so the whole list can be printed without a
    // users file.
    RequireExistingFile(allowFile);
    LineList lines;
    // An overlong line brings a warning, not a failure: the listing goes on with what was read.
    if (const auto longLine = ReadDataFile(allowFile, lines))
        PrintWarning(Utf8(LongLineText(*longLine, LongLineUse::ReadInPieces)));
    Json out = Json::MakeArray();
    std::string text;
    for (std::string_view entry : lines) {
        const auto at = entry.find('@');
        const std::string_view user = at == std::string_view::npos ? "" : entry.substr(0, at);
        std::string_view address = at == std::string_view::npos ? entry : entry.substr(at + 1);
        address = address.substr(0, address.find('@'));
        if (options.json) {
            Json item = Json::MakeObject();
            // An entry for every user gets an empty Json value, which keeps it apart from an entry
            // starting with @, whose user is an empty string.
            item.Set("user", at == std::string_view::npos ? Json() : Json(user));
            item.Set("address", address);
            out.Push(std::move(item));
        } else {
            text += (at == std::string_view::npos ? std::string(Utf8(CliTr::tr("(every user)")))
                                                  : std::string(user)) +
                    "\t" + std::string(address) + "\n";
        }
    }
    PrintOut(options.json ? out.Dump() : text);
}

}  // namespace

void AddAllowCommand(CLI::App& app) {
    CLI::App* allow = AddSubcommand(
        app, "allow", Utf8(CliTr::tr("Add, delete and list the addresses users may connect from")));
    // Exactly one subcommand must follow, so `allow` alone is a parsing error.
    allow->require_subcommand(1);

    // The callback's copy of the pointer keeps the options alive after this function returns, when
    // parsing writes into them.
    auto add = std::make_shared<AllowOptions>();
    CLI::App* addCommand = AddSubcommand(
        *allow, "add",
        Utf8(CliTr::tr(
            "Let a user connect from an address: a full IPv4 address, or its leading part "
            "ending with a dot (192.52.62. for 192.52.62.*)")));
    addCommand->add_option("USER", add->user, Utf8(CliTr::tr("A user of the users file")))
        ->required();
    addCommand->add_option("ADDRESS", add->address, Utf8(CliTr::tr("The address")))->required();
    add->AddFileOptions(*addCommand);
    addCommand->callback([add] { RunAdd(*add); });

    auto remove = std::make_shared<AllowOptions>();
    CLI::App* deleteCommand =
        AddSubcommand(*allow, "delete", Utf8(CliTr::tr("Remove an address from a user")));
    deleteCommand->add_option("USER", remove->user, Utf8(CliTr::tr("A user of the users file")))
        ->required();
    deleteCommand->add_option("ADDRESS", remove->address, Utf8(CliTr::tr("The address")))
        ->required();
    remove->AddFileOptions(*deleteCommand);
    deleteCommand->callback([remove] { RunDelete(*remove); });

    auto list = std::make_shared<AllowOptions>();
    CLI::App* listCommand = AddSubcommand(
        *allow, "list",
        Utf8(CliTr::tr(
            "List the addresses of one user (sorted, entries for every user included), or "
            "every entry of the file")));
    // Not marked required, unlike in add and delete: leaving it out asks for every entry of the
    // file.
    listCommand->add_option("USER", list->user, Utf8(CliTr::tr("A user of the users file")));
    list->AddFileOptions(*listCommand);
    listCommand->add_flag("--json", list->json, Utf8(CliTr::tr("Print as JSON")));
    listCommand->callback([list] { RunList(*list); });
}

}  // namespace ftpd::cli
