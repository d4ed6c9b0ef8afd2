#pragma once
#include <QMessageBox>
#include <QString>

#include <deque>
#include <vector>

class QWidget;

namespace ftpd {

inline constexpr const char* kApplicationTitle = "TaskKeeper Manager";

// Every message box of the installer: one OK button, the application title as caption.
// Tests answer boxes in advance with setNextAnswer(); an answered box is not shown but
// recorded, so the test can check what would have been shown.
class MessageBox {
public:
    enum class Icon { None, Warning, Error };
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        QString detail;
    };

    static void Show(QWidget* parent, Icon icon, const QString& text, const QString& detail = {});

    // Use only for testing.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static const std::vector<Shown>& shown();
    static void reset();

private:
    static std::deque<QMessageBox::StandardButton>& answers();
    static std::vector<Shown>& record();
};

}  // namespace ftpd
