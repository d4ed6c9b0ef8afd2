#pragma once

namespace ftpd {

// The program: Qt, the translations, the shared state, and the welcome screen run as a
// modal dialog. Returns the exit status.
int RunWizard(int argc, char** argv);

}  // namespace ftpd
