#include "wizard/app/WizardApp.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "formats/OpenFolder.h"
#include "texts/ModelTexts.h"
#include "texts/UiLanguage.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Artwork.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/app/WizardContext.h"

namespace ftpd {
namespace {

// Run as root, a file written into a folder others can change is worth a word; it is
// said once the command is over, so that no box waits while the folder is locked.
void WarnOfOpenFolders() {
    SetOpenFolderRules({false, [](const std::filesystem::path& file) {
                            const QString text = OpenFolderWarningText(file);
                            QTimer::singleShot(0, qApp, [text] {
                                Prompts::Message(QApplication::activeWindow(), WarningCaption(),
                                                 text, QMessageBox::Warning);
                            });
                        }});
}

}  // namespace

int RunWizard(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ftpdwizard"));
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    InstallTranslators(app);
    WarnOfOpenFolders();

    WizardState state;
    const ViewRegistry views = BuildViewRegistry();
    WizardContext context(state, views);
    context.folderOrigin = SettleWorkFolder(context);
    CWelcomeDlg welcome(context);

    // For the start-up benchmark: leave as soon as the first window has been shown.
    if (std::getenv("FTPD_WIZARD_EXIT_AFTER_SHOW") != nullptr) {
        QTimer::singleShot(0, &welcome, [&welcome, started] {
            const auto elapsed = std::chrono::steady_clock::now() - started;
            std::printf("first window shown after %.2f ms\n",
                        std::chrono::duration<double, std::milli>(elapsed).count());
            welcome.accept();
        });
    }
    welcome.exec();
    return 0;
}

}  // namespace ftpd
