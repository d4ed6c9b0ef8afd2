// The anchor of the small-command benchmark: a Qt Core program that sets up its
// application object, prints one line and leaves, as a command on a small file does.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts(qPrintable(QCoreApplication::applicationName()));
    return 0;
}
