#pragma once
#include <QDialog>

namespace ftpd {

// Dialog 100: the program's name and version.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// Opens the About box modally; the welcome screen's button and the pages' menus use it.
void ShowAboutBox(QWidget* parent);

}  // namespace ftpd
