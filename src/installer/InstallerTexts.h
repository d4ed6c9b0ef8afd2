#pragma once
#include <QCoreApplication>
#include <QString>
#include <string>

#include "platform/ProtectedFile.h"

namespace ftpd {

// The installer's own texts, written in English in the code as InstallerTr::tr("..."); its
// catalogue holds their Traditional Chinese form. A declared context, not the window's
// class: the class lives in a namespace that lupdate cannot see from its include path, and
// a context the catalogue does not name is never translated.
struct InstallerTr {
    Q_DECLARE_TR_FUNCTIONS(InstallerTr)
};

// Why the program list cannot hold `folder` (its control characters already escaped).
QString UnreadableFolderText(const std::string& folder);
// Why the service host, running as root, will refuse to start the FTP server.
QString UntrustedText(const UntrustedPart& part);
QString ServerFolderChooserTitle();
// How `TaskKeeperMng --install` is used.
QString InstallCommandUsage();
// Where a missing program was looked for: "ftpharbor was looked for in /srv/ftpharbor/".
QString LookedInText(const std::string& program, const std::string& folder);

}  // namespace ftpd
