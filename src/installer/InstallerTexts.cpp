/*
 * Builds the sentences the installer shows, from plain strings and from the UntrustedPart that an
 * install can return. Each function looks up the constant English text through InstallerTr first
 * and only then fills in the folder or program name, so the catalogue lookup does not depend on
 * the names. Names arrive as bytes in the system's local encoding and become QString here.
 */
#include "installer/InstallerTexts.h"

namespace ftpd {

namespace {

QString Quoted(const std::string& text) {
    return InstallerTr::tr("“%1”").arg(QString::fromLocal8Bit(text.c_str()));
}

}  // namespace

QString UnreadableFolderText(const std::string& folder) {
    return InstallerTr::tr(
               "The service host could not read the FTP server's path back from the program "
               "list: the folder %1 holds a control character (such as Ctrl+Z or a line break) "
               "in its name. Move the FTP server to a folder whose name holds none.")
        .arg(Quoted(folder));
}

QString UntrustedText(const UntrustedPart& part) {
    using Why = UntrustedPart::Why;
    // The last branch serves every reason other than the two tested before it.
    const QString why = part.why == Why::OtherOwner
                            ? InstallerTr::tr("it is owned by user %1, not by root").arg(part.owner)
                        : part.why == Why::GroupWritable
                            ? InstallerTr::tr("it is writable by its group")
                            : InstallerTr::tr("it is writable by all users");
    // Both values go in through one arg() call: with two chained calls, a path that itself holds
    // "%2" would have the reason put inside it.
    return InstallerTr::tr(
               "The service host, which runs as root, will refuse to start the FTP server: "
               "users other than root can change %1 (%2). Make it belong to root and writable "
               "by root alone.")
        .arg(Quoted(part.path.string()), why);
}

QString LookedInText(const std::string& program, const std::string& folder) {
    return InstallerTr::tr("%1 was looked for in the folder %2.")
        .arg(QString::fromLocal8Bit(program.c_str()), Quoted(folder));
}

QString ServerFolderChooserTitle() {
    return InstallerTr::tr("Choose the FTP server's folder (where ftpharbor is)");
}

QString InstallCommandUsage() {
    return InstallerTr::tr(
        "Usage: TaskKeeperMng --install FOLDER\n"
        "Installs the service without a window: names FOLDER/ftpharbor in the program list "
        "file, sets INIPath and runs service -install from the installer's folder.");
}

}  // namespace ftpd
