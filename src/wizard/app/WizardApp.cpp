#include "wizard/app/WizardApp.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "texts/UiLanguage.h"
#include "wizard/app/Artwork.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/app/WizardContext.h"

namespace ftpd {

int RunWizard(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ftpdwizard"));
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    InstallTranslators(app);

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
