#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdlib>
#include <memory>
#include <vector>

#include "service/ResultReport.h"

namespace ftpd {

// Qt starts here only, so the service itself never initialises a GUI.
static bool ShowBox(bool succeeded, const std::string& text) {
    // Without a platform of the user's choosing, try the sessions named in the environment
    // and fall back to "minimal", which shows nothing: the text then goes to the console.
    std::vector<std::string> arguments = {"service"};
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen == nullptr || *chosen == '\0') {
        std::string platforms;
        if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && *w != '\0')
            platforms += "wayland;";
        if (const char* x = std::getenv("DISPLAY"); x != nullptr && *x != '\0') platforms += "xcb;";
        arguments.push_back("-platform");
        arguments.push_back(platforms + "minimal");
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());

    QApplication application(argc, argv.data());
    if (QGuiApplication::platformName() == QLatin1String("minimal")) return false;
    QMessageBox box(succeeded ? QMessageBox::Information : QMessageBox::Critical,
                    QStringLiteral("TaskKeeper"), QString::fromLocal8Bit(text.c_str()),
                    QMessageBox::Ok);
    box.exec();
    return true;
}

}  // namespace ftpd

// What the service host looks up after loading this module.
extern "C" __attribute__((visibility("default"))) bool ftpd_show_result_box(bool succeeded,
                                                                           const char* text) {
    return ftpd::ShowBox(succeeded, text);
}
