// The baseline of the wizard's start-up benchmark: a Qt Widgets program that shows one
// dialog with a label and a button, leaving as soon as it has been shown, as ftpdwizard
// does with FTPD_WIZARD_EXIT_AFTER_SHOW.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &dialog));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QTimer::singleShot(0, &dialog, [&dialog, started] {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        std::printf("first window shown after %.2f ms\n",
                    std::chrono::duration<double, std::milli>(elapsed).count());
        dialog.accept();
    });
    dialog.exec();
    return 0;
}
