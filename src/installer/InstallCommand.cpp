/*
 * Runs the installation from the command line, without a window, and reports on stderr. It checks
 * the arguments and the rights first, then lets InstallerModel install through a WaitingLauncher,
 * whose stored status decides the result. The exit code is 2 for wrong usage, 1 for a refusal or
 * failure, and 0 when the service host ended successfully.
 */
#include "installer/InstallCommand.h"

#include <cstdio>

#include "installer/InstallerModel.h"
#include "installer/InstallerTexts.h"
#include "installer/StartFolder.h"
#include "installer/WaitingLauncher.h"

namespace ftpd {

namespace {

constexpr const char* kInstallSwitch = "--install";

void Tell(const QString& text) {
    std::fprintf(stderr, "TaskKeeperMng: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Texts from the model are bytes in the local encoding; Tell turns them back the same way.
QString Local(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

}  // namespace

bool AsksForInstallCommand(const std::vector<std::string>& arguments) {
    // The list starts after the program's name: the switch comes first, the server folder second.
    return !arguments.empty() && arguments.front() == kInstallSwitch;
}

int RunInstallCommand(const std::filesystem::path& installerFolder,
                      const std::vector<std::string>& arguments) {
    // Usage is checked before rights, so a wrong call gets the usage text whoever runs it.
    if (arguments.size() != 2 || arguments[1].empty()) {
        Tell(InstallCommandUsage());
        return 2;
    }
    if (!MayInstall()) {
        Tell(InstallerTr::tr("Installing the service needs root."));
        return 1;
    }
    const std::optional<std::filesystem::path> serverFolder =
        ServerFolderFromStart({arguments[1]}, installerFolder);

    // Declared before the model that uses it, so it outlives the model and can still be asked for
    // its status afterwards.
    WaitingLauncher launcher;
    InstallerModel model(installerFolder, launcher);
    model.SetServerDirectory(*serverFolder);
    const InstallOutcome outcome = model.Install();
    if (outcome.kind != InstallOutcome::Kind::Started) {
        // The message as the window shows it, then what it says below it.
        Tell(Local(outcome.text));
        // Picks one explanation: the places searched when the outcome ends the program, else the
        // unreadable folder if one is named, else the plain detail, which may be empty.
        const QString detail = outcome.EndsProgram()
                                   ? LookedInText(outcome.missingProgram, outcome.lookedIn)
                               : outcome.unreadableFolder.empty()
                                   ? Local(outcome.detail)
                                   : UnreadableFolderText(outcome.unreadableFolder);
        if (!detail.isEmpty()) Tell(detail);
        return 1;
    }
    // A notice only: it does not change the exit code.
    if (outcome.untrusted) Tell(UntrustedText(*outcome.untrusted));
    // The service host has said how its registration went; its status is the outcome.
    const std::optional<ExitStatus>& status = launcher.status();
    // A host ended by a signal may not have reported anything itself, so it is told here.
    if (status && status->signaled) {
        Tell(InstallerTr::tr("“%1” was ended by signal %2.")
                 .arg(Local(model.installerDirectory() + "service"))
                 .arg(status->code));
        return 1;
    }
    // Having no status counts as failure, so 0 always rests on a host that was seen to succeed.
    return status && status->Success() ? 0 : 1;
}

}  // namespace ftpd
