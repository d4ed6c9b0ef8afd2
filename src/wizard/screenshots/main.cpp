// Renders every screenshot scene in English and in Traditional Chinese:
// ftpdwizard-screenshots OUTPUT-DIR writes OUTPUT-DIR/NAME_en.png and NAME_zh.png.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "texts/UiLanguage.h"
#include "wizard/app/DesignLoop.h"
#include "wizard/app/DesignPage.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"
#include "wizard/screenshots/Scenes.h"

// Returns 2 without an output folder argument, 1 when the folder cannot be made or a picture
// cannot be written, and 0 when all are saved. Each scene is built anew for each language, so
// nothing a view did to its state reaches the next picture.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ftpdwizard"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: ftpdwizard-screenshots OUTPUT-DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "Cannot create the folder %s\n", argv[1]);
        return 1;
    }

    const ftpd::ViewRegistry views = ftpd::BuildViewRegistry();
    const ftpd::ScreenshotScenes scenes = ftpd::AllScenes();
    int failures = 0;
    // English first, then Chinese. The translators go in before the widgets of a pass are built,
    // because the views translate their texts while they are constructed.
    for (const bool chinese : {false, true}) {
        ftpd::InstallTranslators(app, chinese);
        for (const auto& scene : scenes) {
            // Same inputs every time, so the pictures only change when the views do.
            ftpd::WizardState state;
            ftpd::WizardContext context(state, views);
            context.hostAddresses = [] {
                return std::vector<std::string>{"192.168.0.9", "10.0.0.2"};
            };
            context.currentDirectory = [] { return std::filesystem::path("/srv/ftpd"); };
            // Leaving the program from a scene must not end the run, so this does nothing.
            context.exitProgram = [](int) {};
            auto widget = scene.build(context);
            widget->show();
            widget->adjustSize();
            // A design page as the sequence shows it: in the one frame every page shares.
            if (qobject_cast<ftpd::DesignPage*>(widget.get()) != nullptr) {
                // The shared size is a lower bound: a page whose minimum is larger in one
                // direction grows in that direction only.
                widget->resize(QSize(ftpd::kDesignPageWidth, ftpd::kDesignPageHeight)
                                   .expandedTo(widget->minimumSizeHint()));
            }
            // Lets the pending show, resize and layout events run, so that the grab sees the final
            // layout.
            QApplication::processEvents();
            const QString file =
                out.filePath(QStringLiteral("%1_%2.png").arg(scene.name, chinese ? "zh" : "en"));
            if (widget->grab().save(file)) {
                std::printf("%s\n", qPrintable(file));
            } else {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
                // Counted instead of returning, so the remaining pictures are still written.
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
