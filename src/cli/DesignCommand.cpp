/*
 * Runs the wizard's page models without a window: command-line options are gathered in
 * DesignOptions, laid over the values each page opens with, and handed to the page's own checks.
 * One WizardState goes through the five page functions in order and carries what each page settles
 * to the next. RunDesign first locks files and, with --from, fills that state from an existing
 * definition. A refusal leaves as an exception and skips the remaining pages, while warnings are
 * passed to the console and the design goes on.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "cli/Catalogue.h"
#include "cli/ChangeReport.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/NoChoosers.h"
#include "cli/Reports.h"
#include "formats/AllowList.h"
#include "formats/DataFiles.h"
#include "formats/DefinitionReader.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FileLockSet.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/LineListReader.h"
#include "formats/StartupList.h"
#include "models/BasicOptionsModel.h"
#include "models/DesignSource.h"
#include "models/FinishModel.h"
#include "models/MoreOptionsModel.h"
#include "models/UsersGroupsIntroModel.h"
#include "models/VfsEditorModel.h"
#include "models/VfsIntroModel.h"
#include "models/WizardState.h"
#include "platform/HostAddresses.h"

namespace ftpd::cli {
namespace {
namespace fs = std::filesystem;

// A --x / --no-x pair: given or not, and which.
struct Switch {
    // Meaningful only when option->count() is above 0: a false here may mean --no-x or no switch
    // at all. AddSwitch has to set option before ApplyTo can run.
    bool value = false;
    CLI::Option* option = nullptr;
    void ApplyTo(bool& target) const {
        if (option->count() > 0) target = value;
    }
};

// Numbers stay text, as a page's edit boxes hold them, so that the page models parse them and
// check their ranges. An unset optional leaves the page's value alone, which is how --from keeps
// what is not given; an option given as empty text does replace it.
struct DesignOptions {
    std::optional<std::string> serverName;
    std::optional<std::string> listenPort;
    std::optional<std::string> serverIp;
    Switch autoChooseIp;
    std::optional<std::string> rootDirectory;
    Switch allowAnonymous;
    Switch useAnonymousMax;
    std::optional<std::string> anonymousMax;
    Switch useUserMax;
    std::optional<std::string> userMax;
    Switch useMaxUsersPerIp;
    std::optional<std::string> maxUsersPerIp;
    std::optional<std::string> ipCheckMode;
    Switch checkDataConnectionIp;
    Switch pasvIpRolling;
    Switch useDataPortRange;
    std::optional<std::string> portFrom;
    std::optional<std::string> portTo;
    Switch timeoutEnabled;
    std::optional<std::string> timeoutSeconds;
    Switch startup;
    std::optional<std::string> definitionFile;
    std::optional<std::string> vfsFile;
    std::optional<std::string> usersFile;
    std::optional<std::string> allowFile;
    std::vector<std::string> mounts;
    std::optional<std::string> from;
    bool here = false;     // with --from: the data files of the definition's own folder
    bool replace = false;  // without --from: design anew over an existing definition
};

// The option that fills each control, for the page's validation messages.
std::string OptionOfControl(int controlId, int page) {
    // The page decides which set of control ids the number is looked up in. The callers pass 1, 2
    // and 5, and whatever is neither 1 nor 2 is taken as the Finish page.
    if (page == 1) {
        using namespace BasicOptionsIds;
        switch (controlId) {
        case kServerName: return "--server-name";
        case kPort: return "--listen-port";
        case kRootDirectory: return "--root-directory";
        case kAnonymousMax: return "--anonymous-max";
        case kUserMax: return "--user-max";
        case kMaxPerIp: return "--max-users-per-ip";
        default: break;
        }
    } else if (page == 2) {
        using namespace MoreOptionsIds;
        switch (controlId) {
        case kPortFrom: return "--port-from";
        case kPortTo: return "--port-to";
        case kTimeout: return "--timeout-seconds";
        default: break;
        }
    } else {
        using namespace FinishIds;
        switch (controlId) {
        case kDefinitionFile: return "--definition-file";
        case kVfsFile: return "--vfs-file";
        case kUserFile: return "--users-file";
        case kAllowFile: return "--allow-file";
        default: break;
        }
    }
    // A control without an option is named by its number, so the message still points at
    // something.
    return std::to_string(controlId);
}

// For a design that a page, a list or a file turns down. Option text that cannot be understood as
// written throws UsageError instead.
[[noreturn]] void Refuse(const std::string& text) { throw CommandFailed(text); }

// A page's notices as its message boxes would show them, one after another: a warning is
// said and the design goes on; an error refuses it in the error's words.
void Follow(const std::vector<ModelNotice>& notices) {
    // The order matters: the first error throws, so the notices behind it are not looked at.
    for (const ModelNotice& notice : notices) {
        const std::string text = Utf8(RenderNotice(notice, LongLineUse::ReadInPieces).text);
        if (!notice.warning()) Refuse(text);
        PrintWarning(text);
    }
}

// Page 1: name, port, address, root directory and limits.
void BasicOptionsPage(WizardState& state, const DesignOptions& o, const fs::path& folder) {
    // The values in v reach the state through page.Next() at the end. Until then an option only
    // overwrites its entry in v, and what is not given stays as Open() returned it.
    BasicOptionsModel page(state);
    BasicOptionsValues v = page.Open(HostIPv4Addresses(), folder);
    if (o.serverName) v.serverName = *o.serverName;
    if (o.listenPort) v.port = *o.listenPort;
    if (o.serverIp) {
        if (o.serverIp->size() > 31 || !IsDottedQuad(*o.serverIp)) {
            throw UsageError(
                Fill(Utf8(CliTr::tr("--server-ip: “%1” is not an IPv4 address")), {*o.serverIp}));
        }
        const auto& addresses = page.addresses();
        const auto match = std::find(addresses.begin(), addresses.end(), *o.serverIp);
        if (match != addresses.end()) {
            v.selectedAddress = static_cast<std::size_t>(match - addresses.begin());
        } else {
            // No entry of the list is picked, so the page keeps the address it holds.
            PrintWarning(Fill(Utf8(CliTr::tr("%1 is not an address of this host")), {*o.serverIp}));
            v.selectedAddress.reset();
            state.definition.serverIp = *o.serverIp;
        }
    }
    // Independent of --server-ip: naming an address does not switch the automatic choice off here,
    // that takes --no-auto-choose-ip.
    o.autoChooseIp.ApplyTo(v.autoChooseIp);
    if (o.rootDirectory) v.rootDirectory = *o.rootDirectory;
    // A limit's switch and its number are applied separately. With --from and a definition whose
    // user limit is off, --user-max 50 changes the number in v but not the switch; --use-user-max
    // has to be given as well.
    o.allowAnonymous.ApplyTo(v.allowAnonymous);
    o.useAnonymousMax.ApplyTo(v.useAnonymousMax);
    o.useUserMax.ApplyTo(v.useUserMax);
    o.useMaxUsersPerIp.ApplyTo(v.useMaxUsersPerIp);
    if (o.anonymousMax) v.anonymousMax = *o.anonymousMax;
    if (o.userMax) v.userMax = *o.userMax;
    if (o.maxUsersPerIp) v.maxUsersPerIp = *o.maxUsersPerIp;

    // The page checks the values as a whole, after all options are in. A field problem comes back
    // with a control id, which is turned into the option name the user typed.
    const auto outcome = page.Next(v);
    if (const auto* problem = outcome.Find<FieldProblem>())
        Refuse(OptionProblemText(*problem, OptionOfControl(problem->controlId, 1)));
    if (const auto* message = outcome.Find<WizardMessage>()) {
        // Worded here so that the missing folder is named; the other messages are used as
        // MessageText gives them.
        if (*message == WizardMessage::RootDirectoryMissing) {
            Refuse(Fill(Utf8(CliTr::tr("the server root directory %1 does not exist")),
                        {v.rootDirectory}));
        }
        Refuse(Utf8(MessageText(*message)));
    }
}

// Page 2: address checks, passive port range and idle time-out.
void MoreOptionsPage(WizardState& state, const DesignOptions& o) {
    MoreOptionsModel page(state);
    MoreOptionsValues v = page.Open();
    if (o.ipCheckMode) {
        // The mode is set on the page object or in the state, not in v like the other options of
        // this page. Each word has a number as its equivalent: 0 for none, 1 for before-login, 2
        // for after-login.
        const std::string& mode = *o.ipCheckMode;
        if (mode == "before-login" || mode == "1") {
            page.PickIpCheckMode(1);
        } else if (mode == "after-login" || mode == "2") {
            page.PickIpCheckMode(2);
        } else if (mode == "none" || mode == "0") {
            // The page's radio buttons cannot be cleared once picked; a shell can, which
            // matters for a design started from a definition that checks addresses.
            state.definition.ipCheckMode = 0;
        } else {
            throw UsageError(
                Fill(Utf8(CliTr::tr("--ip-check-mode: “%1” is not none, before-login or "
                                    "after-login")),
                     {mode}));
        }
    }
    o.checkDataConnectionIp.ApplyTo(v.checkDataConnectionIp);
    o.pasvIpRolling.ApplyTo(v.pasvIpRolling);
    o.useDataPortRange.ApplyTo(v.useDataPortRange);
    if (o.portFrom) v.portFrom = *o.portFrom;
    if (o.portTo) v.portTo = *o.portTo;
    o.timeoutEnabled.ApplyTo(v.timeoutEnabled);
    if (o.timeoutSeconds) v.timeoutSeconds = *o.timeoutSeconds;
    // A field problem refuses the design, whereas a passive range warning is only held and page 3
    // follows.
    const auto left = page.Leave(v);
    if (const auto* problem = left.Find<FieldProblem>())
        Refuse(OptionProblemText(*problem, OptionOfControl(problem->controlId, 2)));
    if (const auto* warning = left.Find<PassiveRangeWarning>())
        PrintWarning(Utf8(PassiveRangeText(*warning)));
}

// Page 3: the users file the server uses, loaded into UserLines.
void UsersGroupsPage(WizardState& state, const DesignOptions& o, const fs::path& folder) {
    // Only a design with neither --users-file nor a source definition has to look for the file
    // itself. One match or none is left to the page; with three matches the usage error says 3.
    if (!o.usersFile && state.designSource.empty()) {
        // The page would ask which one; a command line cannot.
        const auto found = FindDataFiles(folder, "*.user");
        if (found.size() > 1) {
            throw UsageError(
                Fill(Utf8(CliTr::tr("the current folder holds %1 *.user files: choose one "
                                    "with --users-file")),
                     {std::to_string(found.size())}));
        }
    }
    UsersGroupsIntroModel page(state, folder);
    NoChoosers prompts;
    // Open() comes before path() is read, so that Next() gets the path the opened page settled on
    // unless --users-file replaces it. Either call may return an error notice, which ends the
    // command.
    Follow(page.Open(prompts).notices);
    // The path box, as the administrator leaves it.
    Follow(page.Next(o.usersFile.value_or(page.path())).notices);
}

// One --mount line taken apart. The owners are kept beside the fields because the editor takes
// them as list selections; kDefaultOwner serves users and groups alike and becomes selection -1 in
// VfsPage.
struct MountSpec {
    VfsFields fields;
    std::string owner = kDefaultOwner;
    std::string group = kDefaultOwner;
};

// Two parts are required and up to four may follow. /srv/pub|/pub gets the default owners, 754 and
// r. /srv/ftp|/|||755|n has six parts: the two empty ones keep the default owners, then come 755
// and no inheritance.
MountSpec ParseMountSpec(const std::string& spec) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = spec.find('|', start);
        // A length of npos takes the rest of the text. A bar at the very end therefore yields one
        // more part, which is empty.
        parts.push_back(spec.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // A bar cannot be escaped, so a path that holds one is split there and shifts the parts after
    // it.
    if (parts.size() < 2 || parts.size() > 6) {
        throw UsageError(Fill(Utf8(CliTr::tr("--mount: “%1” is not PHYSICAL|VIRTUAL[|OWNER|GROUP|"
                                             "DIGITS|r or n]")),
                              {spec}));
    }
    MountSpec mount;
    mount.fields.physicalPath = parts[0];
    mount.fields.virtualPath = parts[1];
    if (parts.size() > 2 && !parts[2].empty()) mount.owner = parts[2];
    if (parts.size() > 3 && !parts[3].empty()) mount.group = parts[3];
    const std::string digits = parts.size() > 4 ? parts[4] : "754";
    // Unlike an empty owner, an empty digits part does not fall back to 754: it fails the length
    // test below. The text itself is tested along with the parser's result, so 75, 0754 and 789
    // are refused whatever the parser makes of them.
    const auto permissions = ParsePermissionDigits(digits);
    if (digits.size() != 3 || digits.find_first_not_of("01234567") != std::string::npos ||
        !permissions) {
        throw UsageError(
            Fill(Utf8(CliTr::tr("--mount: “%1” is not three digits from 0 to 7")), {digits}));
    }
    mount.fields.permissions = *permissions;
    const std::string inherit = parts.size() > 5 ? parts[5] : "r";
    if (inherit != "r" && inherit != "n")
        throw UsageError(
            Fill(Utf8(CliTr::tr("--mount: the inherit flag “%1” is neither r nor n")), {inherit}));
    mount.fields.inherit = inherit == "r";
    return mount;
}

// Page 4, with the editor when mount lines are given: it starts from its own root line,
// a mount line for "/" updates that line, the others are added; OK hands the list over.
void VfsPage(WizardState& state, const DesignOptions& o, const fs::path& folder) {
    // Without mount lines the editor is not opened at all, and the list the state holds goes to
    // VfsIntroModel as it is.
    if (!o.mounts.empty()) {
        NoChoosers prompts;  // wizard mode: the editor writes no file of its own
        VfsEditorModel editor(state, folder, prompts);
        ReportNotices(editor.Opening().notices,
                      Utf8(CliTr::tr("the virtual file system editor cannot start")));
        // Copied once, before the loop. Read again for each line, these lists could include names
        // offered for earlier mounts, and an empty list, which lets any name through, could turn
        // into one that refuses the next name.
        const std::vector<std::string> users = Texts(editor.ownerUsers());
        const std::vector<std::string> groups = Texts(editor.ownerGroups());
        for (const std::string& spec : o.mounts) {
            const MountSpec mount = ParseMountSpec(spec);
            // Only the exact path "/" is the root. Selecting its line makes the call below an
            // update, so of two root mounts the later one wins; if no such line is found, the
            // mount is added.
            const bool root = mount.fields.virtualPath == "/";
            if (root) editor.SelectLine(editor.FirstWithVirtualPath("/"));
            // Sets one of the two owner selections. It runs for both on every mount line, because
            // the same editor serves the whole loop and an earlier line's owner could otherwise
            // carry over.
            const auto choose = [&](const std::string& name, const std::vector<std::string>& known,
                                    bool group) {
                // -1 selects no entry of the list, which is how the default owner is expressed.
                if (name == kDefaultOwner) {
                    group ? editor.SelectOwnerGroup(-1) : editor.SelectOwnerUser(-1);
                    return;
                }
                // A name is checked only when there is a list to check it against. With no known
                // users or groups, any name is accepted and offered to the editor as a new choice.
                if (!known.empty() && std::find(known.begin(), known.end(), name) == known.end()) {
                    Refuse(Fill(group ? Utf8(CliTr::tr("“%1” is not a group of %2"))
                                      : Utf8(CliTr::tr("“%1” is not a user of %2")),
                                {name, state.userFilePath}));
                }
                group ? editor.SelectOwnerGroup(editor.OfferOwnerGroup(name))
                      : editor.SelectOwnerUser(editor.OfferOwnerUser(name));
            };
            choose(mount.owner, users, false);
            choose(mount.group, groups, true);
            // Owners a mount line leaves out are "default" by choice: no warning for them.
            const std::vector<VfsMessage> hidden = {VfsMessage::OwnerEmpty, VfsMessage::GroupEmpty};
            // The owners have to be selected by now, since they are not put into mount.fields. For
            // the root, the selected line is tested as well, because Update() needs a line to work
            // on.
            const VfsOutcome outcome = (root && editor.mountList().selected() >= 0)
                                           ? editor.Update(mount.fields)
                                           : editor.Add(mount.fields);
            const MountSubject subject{mount.fields.physicalPath, mount.fields.virtualPath, {}};
            ReportMountNotices(outcome.notices, subject, hidden,
                               Fill(Utf8(CliTr::tr("--mount “%1” was refused")), {spec}));
        }
        // Done once, after the last mount. A malformed spec or an unknown owner throws out of the
        // loop before this, so the list is then not handed over.
        ReportNotices(editor.Ok(editor.fields()).notices,
                      Utf8(CliTr::tr("the virtual file system editor cannot hand over its list")));
    }
    // Runs with and without mounts, and after the editor, so that it works on the list the editor
    // has handed over.
    VfsIntroModel(state).Next();
}

// Page 5: the four file names and Finish.
// Reading a line list and writing it back reverses every line after the first (the
// format's insertion rule), so a `design --from` that leaves a data file's lines alone
// would still reorder them, and again on every run. A list that holds just what its file
// holds is put back in the file's own order, so that it is written as it was (or, byte
// for byte the same, not at all).
void KeepFileOrder(const std::string& path, LineList& list) {
    if (path.empty()) return;
    // Read in the same way as the design's own list, so both went through the same reordering and
    // compare equal when nothing changed. For a file with A, B, C both hold A, C, B, and the raw
    // bytes then give back A, B, C.
    LineList loaded;
    std::optional<std::string> bytes;
    try {
        ReadLineList(path, loaded);
        if (loaded.longLine()) return;
        bytes = ReadWholeFile(path);
    } catch (const std::exception&) {
        return;  // the design reports a file it cannot read where it reads it
    }
    if (!bytes || loaded.Lines() != list.Lines()) return;  // changed by the design: as it is
    LineList kept;
    // Append puts each line at the end, so the file's order survives here. Empty lines are left
    // out.
    CutRawLines(*bytes, [&kept](const FileLine& line) {
        if (!line.text.empty()) kept.Append(line.text);
    });
    // Guards the swap: the raw lines must match the list in number, and each must be in it. If
    // cutting the bytes gave other lines than the reader did, the design's list stays as it is, so
    // that only the order can change and no entry is lost.
    if (kept.size() != list.size()) return;
    for (std::string_view line : kept)
        if (!list.Contains(line)) return;
    list = std::move(kept);
}

// Lays the file options over the page's proposals, refuses to overwrite an existing definition
// unasked, then lets the page write and reports the result. The checks come before page.Finish(),
// as nothing here undoes a write.
void FinishPage(WizardState& state, const DesignOptions& o, const fs::path& folder) {
    FinishModel page(state, folder);
    FinishValues v = page.Open();
    if (o.definitionFile) v.definitionFilePath = *o.definitionFile;
    if (o.vfsFile) v.vfsFilePath = *o.vfsFile;
    if (o.usersFile) v.userFilePath = *o.usersFile;
    if (o.allowFile) v.allowFilePath = *o.allowFile;
    o.startup.ApplyTo(v.startWithServer);
    // A design run twice must not reset a server it did not start from.
    std::error_code error;
    // Tested after --definition-file has been applied, so it is the file to be written that
    // counts. The error code keeps exists() from throwing: a path that cannot be examined counts
    // as absent and the design goes on to Finish.
    if (!o.from && !o.replace && fs::exists(fs::path(v.definitionFilePath), error)) {
        throw AlreadyExists(Fill(
            Utf8(CliTr::tr("%1 exists already: --from %1 changes only what is given, --replace "
                           "designs it anew")),
            {v.definitionFilePath}));
    }
    // The lists are compared with the files about to be written, so this follows the path options
    // and precedes Finish().
    if (o.from) {
        KeepFileOrder(v.userFilePath, state.userLines);
        KeepFileOrder(v.allowFilePath, state.allowLines);
        KeepFileOrder(v.vfsFilePath, state.vfsLines);
    }
    const auto outcome = page.Finish(v);
    if (const auto* problem = outcome.Find<FieldProblem>())
        Refuse(OptionProblemText(*problem, OptionOfControl(problem->controlId, 5)));
    // A line too long stops the command before the lists' notes are printed.
    if (const auto* line = outcome.Find<LongLine>())
        Refuse(Utf8(LongLineText(*line, LongLineUse::Refused)));
    // Printing a notice also prints the warnings held so far. The refusals above must therefore
    // come first, or a refused command would show warnings that an error is meant to drop. Notices
    // that are not wizard messages are passed over.
    for (const ModelNotice& notice : outcome.notices) {
        const auto* message = notice.As<WizardMessage>();
        if (!message) continue;
        // The page's words name the kind of file; the file itself is added.
        const std::string& file = *message == WizardMessage::UserListEmpty    ? state.userFilePath
                                  : *message == WizardMessage::AllowListEmpty ? state.allowFilePath
                                                                              : std::string();
        const std::string text = Utf8(MessageText(*message));
        // The file name is empty except for the two messages about an empty list. Those come out
        // as the text followed by the path in brackets, the others unchanged.
        PrintNotice(file.empty() ? text : Fill(Utf8(CliTr::tr("%1 (%2)")), {text, file}));
    }
    // Comes after the notes, so when a file fails they have already been printed.
    if (const auto* failed = outcome.Find<FileError>()) Refuse(Utf8(FileErrorText(*failed)));

    // The summary takes its names from the state and not from v, so it shows what the page has
    // stored.
    std::string text =
        Fill(Utf8(CliTr::tr("server %1 designed:\n")), {state.definition.serverName});
    text += Fill(Utf8(CliTr::tr("  definition file %1\n")), {state.definitionFilePath});
    text += Fill(Utf8(CliTr::tr("  virtual file system file %1\n")), {state.vfsFilePath});
    // The users and allowing files are listed only when their lists have lines, while the
    // definition and the virtual file system file are listed in any case.
    if (!state.userLines.empty())
        text += Fill(Utf8(CliTr::tr("  users file %1\n")), {state.userFilePath});
    if (!state.allowLines.empty())
        text += Fill(Utf8(CliTr::tr("  IP allowing file %1\n")), {state.allowFilePath});
    if (state.definition.startWithServer != 0)
        text +=
            Fill(Utf8(CliTr::tr("  start-up entry in %1\n")), {page.StartupListPath().string()});
    PrintDone(text);
}

// A server folder copied from a template still names the template's files: changing the
// copy would change them.
void WarnOfFilesElsewhere(const WizardState& state, const fs::path& definition) {
    // Both folders are made absolute and tidied as text, so /srv/a/../b counts as /srv/b. Links
    // are not resolved.
    const fs::path home = fs::absolute(definition).parent_path().lexically_normal();
    for (const std::string* path : {&state.vfsFilePath, &state.userFilePath, &state.allowFilePath}) {
        // An empty path means that the definition names no file of that kind.
        if (path->empty()) continue;
        if (fs::absolute(*path).parent_path().lexically_normal() == home) continue;
        PrintWarning(Fill(Utf8(CliTr::tr("%1 names %2, outside its own folder; --here takes the "
                                         "files of its own folder instead")),
                          {definition.string(), *path}));
    }
}

// The current folder is read once and passed to every page, so relative names and defaults share
// one base. The order is fixed: collect the files, lock them, load the source definition, run the
// pages.
void RunDesign(const DesignOptions& options) {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    if (error)
        throw CommandFailed(
            Fill(Utf8(CliTr::tr("the current folder cannot be read: %1")), {error.message()}));
    // The users file is read on page 3 and written back by Finish: every file the design
    // may read or write stays locked from the first page to the end.
    std::vector<std::filesystem::path> files = {folder / kStartupListFileName};
    // Only files named by an option are added here. The start-up list is locked in any case, even
    // with --no-startup.
    for (const auto* file :
         {&options.definitionFile, &options.vfsFile, &options.usersFile, &options.allowFile})
        if (*file) files.emplace_back(**file);
    // Joining with the folder leaves an absolute path unchanged, so --from takes both kinds. The
    // definition is added before it is read, and stays in the list when reading it fails.
    if (options.from) {
        // The definition started from, and the files it names: read, then written back.
        files.emplace_back(folder / *options.from);
        try {
            // This read only finds out which files to lock. The design takes its content from
            // StartDesignFrom, which runs once the locks are held.
            const ReadDefinition named = ReadServerDefinition(folder / *options.from);
            const fs::path home = fs::absolute(folder / *options.from).parent_path();
            for (const std::string* path :
                 {&named.paths.vfs, &named.paths.user, &named.paths.allow}) {
                // The choice between the named files and those of the definition's folder has to
                // agree with the one passed to StartDesignFrom below; otherwise other files would
                // be locked than the design uses.
                if (path->empty()) continue;
                files.emplace_back(options.here ? fs::path(DataFileHere(home, *path))
                                                : folder / *path);
            }
        } catch (const FileError&) {
            // Reported below, where the design starts from it.
        }
    }
    // The locks need a named variable that lives to the end of the function. As an unnamed result
    // they would be destroyed at the end of this statement, before the first page.
    const std::vector<FileLock> locks = LockFiles(files);
    WizardState state;
    if (options.from) {
        // Made early only to learn where the start-up list is; FinishPage makes its own model
        // later.
        const FinishModel finish(state, folder);
        Follow(
            StartDesignFrom(state, folder / *options.from, finish.StartupListPath(),
                            options.here ? DataFilesFrom::DefinitionFolder : DataFilesFrom::Named)
                .notices);
        // Follows the loading, which puts the paths into the state, and precedes the pages, so it
        // judges the files the definition names and not those given by --users-file and the like.
        WarnOfFilesElsewhere(state, folder / *options.from);
    }
    // The users page has to precede the mounts, whose owners are checked against the names the
    // editor offers. Whatever a page throws skips the rest, so FinishPage runs only after the
    // other four have accepted.
    BasicOptionsPage(state, options, folder);
    MoreOptionsPage(state, options);
    UsersGroupsPage(state, options, folder);
    VfsPage(state, options, folder);
    FinishPage(state, options, folder);
}

// In names, the form behind the exclamation mark stores false. --no-timeout thus gives count 1 and
// value false, and ApplyTo writes false; with neither form the count is 0 and the page's value
// stays.
void AddSwitch(CLI::App& command, Switch& target, const std::string& names,
               const std::string& help) {
    target.option = command.add_flag(names, target.value, help);
}

}  // namespace

void AddDesignCommand(CLI::App& app) {
    // The options below are bound to the members of this object and filled when the command line
    // is parsed, after this function has returned. Shared ownership, passed on to the callback,
    // keeps it alive until then.
    auto o = std::make_shared<DesignOptions>();
    CLI::App* c = AddSubcommand(
        app, "design",
        Utf8(CliTr::tr(
            "Design a server as the wizard's five pages do, with their defaults, checks and "
            "messages, and write what Finish writes")));
    const std::string basic = Utf8(CliTr::tr("Basic options (page 1)"));
    const std::string more = Utf8(CliTr::tr("More options (page 2)"));
    const std::string files = Utf8(CliTr::tr("Files (pages 3 to 5)"));

    c->add_option("--server-name", o->serverName,
                  Utf8(CliTr::tr("Server name, at most 32 characters (default SorrelFTPD32)")))
        ->type_name("NAME")
        ->group(basic);
    c->add_option("--listen-port", o->listenPort, Utf8(CliTr::tr("Listening port (default 21)")))
        ->type_name("N")
        ->group(basic);
    c->add_option(
         "--server-ip", o->serverIp,
         Utf8(CliTr::tr("Server address (default: the address of this host the page selects)")))
        ->type_name("ADDRESS")
        ->group(basic);
    AddSwitch(*c, o->autoChooseIp, "--auto-choose-ip,!--no-auto-choose-ip",
              Utf8(CliTr::tr("Choose the address automatically (default on)")));
    // AddSwitch returns nothing, so the help group is set through the option it stored.
    o->autoChooseIp.option->group(basic);
    c->add_option(
         "--root-directory", o->rootDirectory,
         Utf8(CliTr::tr(
             "Server root directory; it must exist (required, except with --from: the folder "
             "of its / mount point)")))
        ->type_name("DIR")
        ->group(basic);
    AddSwitch(*c, o->allowAnonymous, "--allow-anonymous,!--no-allow-anonymous",
              Utf8(CliTr::tr("Allow anonymous users (default on)")));
    o->allowAnonymous.option->group(basic);
    AddSwitch(*c, o->useAnonymousMax, "--use-anonymous-max,!--no-use-anonymous-max",
              Utf8(CliTr::tr("Limit anonymous connections (default on)")));
    o->useAnonymousMax.option->group(basic);
    c->add_option("--anonymous-max", o->anonymousMax,
                  Utf8(CliTr::tr("Most anonymous connections, 1 to 65535 (default 16)")))
        ->type_name("N")
        ->group(basic);
    AddSwitch(*c, o->useUserMax, "--use-user-max,!--no-use-user-max",
              Utf8(CliTr::tr("Limit normal connections (default on)")));
    o->useUserMax.option->group(basic);
    c->add_option("--user-max", o->userMax,
                  Utf8(CliTr::tr("Most normal connections, 1 to 65535 (default 32)")))
        ->type_name("N")
        ->group(basic);
    AddSwitch(*c, o->useMaxUsersPerIp, "--use-max-users-per-ip,!--no-use-max-users-per-ip",
              Utf8(CliTr::tr("Limit connections from one address (default on)")));
    o->useMaxUsersPerIp.option->group(basic);
    c->add_option("--max-users-per-ip", o->maxUsersPerIp,
                  Utf8(CliTr::tr("Most connections from one address, 1 to 65535 (default 2)")))
        ->type_name("N")
        ->group(basic);

    c->add_option("--ip-check-mode", o->ipCheckMode,
                  Utf8(CliTr::tr(
                      "Check client addresses: none, before-login or after-login (default none)")))
        ->type_name("MODE")
        ->group(more);
    AddSwitch(*c, o->checkDataConnectionIp,
              "--check-data-connection-ip,!--no-check-data-connection-ip",
              Utf8(CliTr::tr("Check the address of passive data connections (default off)")));
    o->checkDataConnectionIp.option->group(more);
    AddSwitch(*c, o->pasvIpRolling, "--pasv-ip-rolling,!--no-pasv-ip-rolling",
              Utf8(CliTr::tr("Rotate local addresses for passive connections (default off)")));
    o->pasvIpRolling.option->group(more);
    AddSwitch(*c, o->useDataPortRange, "--use-data-port-range,!--no-use-data-port-range",
              Utf8(CliTr::tr("Restrict passive data ports to a range (default off)")));
    o->useDataPortRange.option->group(more);
    c->add_option("--port-from", o->portFrom,
                  Utf8(CliTr::tr("First passive port (default 200; kept only with the range on)")))
        ->type_name("N")
        ->group(more);
    c->add_option("--port-to", o->portTo,
                  Utf8(CliTr::tr("Last passive port (default 500; kept only with the range on)")))
        ->type_name("N")
        ->group(more);
    // Only turns the time-out on or off; the number of seconds has its own option.
    AddSwitch(*c, o->timeoutEnabled, "--timeout,!--no-timeout",
              Utf8(CliTr::tr("Disconnect idle users (default on)")));
    o->timeoutEnabled.option->group(more);
    c->add_option(
         "--timeout-seconds", o->timeoutSeconds,
         Utf8(CliTr::tr("Idle seconds, 60 to 100000 (default 600; kept only with --timeout)")))
        ->type_name("N")
        ->group(more);

    c->add_option(
         "--from", o->from,
         Utf8(CliTr::tr("Start from this existing definition file: every option not given keeps "
                        "its value there, and the files it names (mount points, users, allowed "
                        "addresses) are kept and written back; without --definition-file the "
                        "file itself is updated")))
        ->type_name("FILE")
        ->group(files);
    // A plain bool is enough, as there is no page value to preserve. It is looked at only when
    // --from is given.
    c->add_flag("--here", o->here,
                Utf8(CliTr::tr("With --from: take the data files from the definition's own "
                               "folder (by name, else the one file of each kind there) and "
                               "write those paths into it; for a folder copied from a template")))
        ->group(files);
    // FinishPage looks at this only without --from, which by itself already permits writing to an
    // existing definition.
    c->add_flag("--replace", o->replace,
                Utf8(CliTr::tr("Without --from: design anew over an existing definition file "
                               "(without it, an existing one is refused with exit status 3)")))
        ->group(files);
    c->add_option(
         "--definition-file", o->definitionFile,
         Utf8(CliTr::tr("Definition file (default: NAME.ftpd in the current folder); other "
                        "sections and keys of an existing file stay")))
        ->type_name("FILE")
        ->group(files);
    c->add_option(
         "--vfs-file", o->vfsFile,
         Utf8(CliTr::tr("Virtual file system file (default: NAME.vfs in the current folder)")))
        ->type_name("FILE")
        ->group(files);
    c->add_option(
         "--users-file", o->usersFile,
         Utf8(CliTr::tr("Users file (default: the one *.user file of the current folder, else "
                        "default.user there); its users are written back")))
        ->type_name("FILE")
        ->group(files);
    c->add_option(
         "--allow-file", o->allowFile,
         Utf8(CliTr::tr("IP allowing file the definition names (default: default.allow in the "
                        "current folder)")))
        ->type_name("FILE")
        ->group(files);
    // The bar is also the shell's pipe sign, so a mount line has to be quoted there. VfsPage
    // applies the lines in the order they are stored.
    c->add_option(
         "--mount", o->mounts,
         Utf8(CliTr::tr("A mount point PHYSICAL|VIRTUAL[|OWNER|GROUP|DIGITS|r or n], repeatable; "
                        "without any, the root directory is mounted at / with 754")))
        ->type_name("LINE")
        ->group(files);
    AddSwitch(
        *c, o->startup, "--startup,!--no-startup",
        Utf8(CliTr::tr("Add the server to the start-up list ftpharbor.startup (default on)")));
    o->startup.option->group(files);
    c->footer(
        Utf8(CliTr::tr("With --mount, the editor's own root line (755, the first user and group of "
                       "the users file) stays unless a --mount names the virtual path /.")));
    // Runs when the subcommand has been parsed, so every switch's count is final by then. Nothing
    // is caught here: a refusal passes through the parser to its caller.
    c->callback([o] { RunDesign(*o); });
}

}  // namespace ftpd::cli
