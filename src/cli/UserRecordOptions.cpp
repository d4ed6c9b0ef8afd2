/*
 * Ties the command line options for a user record to the members of one object, then turns what
 * was given into changes on a dialog form. AddTo must run before the parse; ApplyTo and Password
 * read the members after it. Text options are optionals, so an unset one means "not given", while
 * the two yes/no fields need their option's count for that. The password never goes into the form
 * here: it is returned to the caller.
 */
#include "cli/UserRecordOptions.h"

#include <CLI/CLI.hpp>

#include "cli/Catalogue.h"
#include "cli/Console.h"
#include "cli/Errors.h"
#include "cli/UserSession.h"
#include "models/UserManagerModel.h"

namespace ftpd::cli {

// Options are bound by reference to the members, so this object must stay alive and in place until
// parsing is over.
void UserRecordOptions::AddTo(CLI::App& command) {
    command
        .add_option("--level", level, Utf8(CliTr::tr("Level: root, super, normal, guest or none")))
        ->type_name("LEVEL");
    command
        .add_option(
            "--language", language,
            Utf8(CliTr::tr("Language: default, eng, cht, jpn or none (new users: default)")))
        ->type_name("LANGUAGE");
    command
        .add_option("--group", group,
                    Utf8(CliTr::tr("Group name (a new group is made by naming it)")))
        ->type_name("NAME");
    command.add_option("--note", note, Utf8(CliTr::tr("A free comment")));
    // The "!" spelling stores false in the same bool. The option is kept because the bool alone
    // cannot tell "not given" from its default of true.
    accountAllowedOption =
        command.add_flag("--account-allowed,!--account-refused", accountAllowed,
                         Utf8(CliTr::tr("Allow or refuse the FTP account (new users: allowed)")));
    command
        .add_option("--download-limit", downloadLimit,
                    Utf8(CliTr::tr("Download speed limit in kb/s; 0: no limit")))
        ->type_name("N");
    command
        .add_option("--upload-limit", uploadLimit,
                    Utf8(CliTr::tr("Upload speed limit in kb/s; 0: no limit")))
        ->type_name("N");
    command
        .add_option("--ratio", ratio,
                    Utf8(CliTr::tr("Upload/download ratio 1:N (N kb down per kb up); 0: no ratio")))
        ->type_name("N");
    command
        .add_option("--max-logins", maxLogins,
                    Utf8(CliTr::tr("Most simultaneous logins; 0: no limit")))
        ->type_name("N");
    ipCheckingOption = command.add_flag(
        "--disable-ip-check,!--enable-ip-check", ipCheckingDisabled,
        Utf8(CliTr::tr("Switch IP checking off or on for this user (new users: on)")));
    command.add_option("--downloaded", downloaded, Utf8(CliTr::tr("Kilobytes downloaded so far")))
        ->type_name("N");
    command.add_option("--uploaded", uploaded, Utf8(CliTr::tr("Kilobytes uploaded so far")))
        ->type_name("N");

    auto* fromStdin = command.add_flag(
        "--password-stdin", passwordStdin,
        Utf8(CliTr::tr("Read the password from the first line of standard input")));
    auto* ask =
        command.add_flag("--ask-password", askPassword,
                         Utf8(CliTr::tr("Ask for the password on the terminal, without echo")));
    auto* none =
        command.add_flag("--no-password", noPassword, Utf8(CliTr::tr("Set an empty password")));
    // An exclusion works in both directions, so these two lines cover the three possible pairs.
    fromStdin->excludes(ask)->excludes(none);
    ask->excludes(none);
}

void UserRecordOptions::ApplyTo(UserManagerForm& form) const {
    if (level) {
        // "none" comes back as -1, a present value, so it passes the check below and is stored;
        // only an unknown name gives nullopt.
        const auto index = LevelIndex(*level);
        if (!index)
            throw UsageError(
                Fill(Utf8(CliTr::tr("--level: “%1” is not root, super, normal, guest or none")),
                     {*level}));
        form.level = *index;
    }
    if (language) {
        // The level is already in the form when a bad language throws, so a form must not be used
        // after a UsageError.
        const auto index = LanguageIndex(*language);
        if (!index)
            throw UsageError(
                Fill(Utf8(CliTr::tr("--language: “%1” is not default, eng, cht, jpn or none")),
                     {*language}));
        form.language = *index;
    }
    if (group) form.group = *group;
    if (note) form.note = *note;
    // With --account-refused the count is 1 and false is copied. With neither spelling the count
    // is 0 and the form keeps its value; copying the default true would allow a refused account
    // again.
    if (accountAllowedOption && accountAllowedOption->count() > 0)
        form.accountAllowed = accountAllowed;
    if (ipCheckingOption && ipCheckingOption->count() > 0)
        form.ipCheckingDisabled = ipCheckingDisabled;
    // A limit's box is ticked when it is given; 0 is written as 0, which reads as no limit.
    const auto limit = [](const std::optional<std::string>& value, bool& on, std::string& text) {
        // An absent option leaves both the tick and the text alone. The value travels as text,
        // with no number check here.
        if (!value) return;
        on = true;
        text = *value;
    };
    limit(downloadLimit, form.downloadLimitOn, form.downloadLimit);
    limit(uploadLimit, form.uploadLimitOn, form.uploadLimit);
    limit(ratio, form.ratioOn, form.ratio);
    limit(maxLogins, form.maxLoginsOn, form.maxLogins);
    if (downloaded) form.downloaded = *downloaded;
    if (uploaded) form.uploaded = *uploaded;
}

std::optional<std::string> UserRecordOptions::Password(const std::string& userName,
                                                       bool askWhenUnsaid) const {
    // An empty string sets an empty password, while nullopt below means that no password was asked
    // for.
    if (passwordStdin) return ReadLineFromStdin();
    if (noPassword) return std::string();
    if (!askPassword && !askWhenUnsaid) return std::nullopt;
    // Reached without --ask-password only when askWhenUnsaid is true: a script without a terminal
    // gets an error instead of a prompt.
    if (!askPassword && !StdinIsTerminal()) {
        throw UsageError(
            Utf8(CliTr::tr("no password given: use --password-stdin, --ask-password or "
                           "--no-password")));
    }
    const std::string first = AskSecret(Fill(Utf8(CliTr::tr("Password for %1: ")), {userName}));
    const std::string second = AskSecret(Utf8(CliTr::tr("The same password again: ")));
    // Compared before anything is returned, so a mistyped password never reaches the caller.
    if (first != second)
        throw CommandFailed(Utf8(CliTr::tr("the two passwords differ; nothing was changed")));
    return first;
}

}  // namespace ftpd::cli
