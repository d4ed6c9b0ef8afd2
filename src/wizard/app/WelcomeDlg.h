#pragma once
#include <QDialog>

#include "models/LocateDataFile.h"

class QLabel;

namespace ftpd {

struct WizardContext;

// Control ids of the welcome screen (dialog 145).
namespace WelcomeIds {
inline constexpr int kDialog = 145;
inline constexpr int kDesign = 1006;
inline constexpr int kEditUsers = 1012;
inline constexpr int kEditVfs = 1013;
inline constexpr int kExit = 1;
}  // namespace WelcomeIds

// Dialog 145, the program's main window: every action starts here, and closing it ends
// the program.
class CWelcomeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWelcomeDlg(WizardContext& context, QWidget* parent = nullptr);

    void designServer();      // 1006
    void editUserAndGroup();  // 1012
    void editVirtualFiles();  // 1013
    void changeFolder();      // the folder the files are read from and written to

private:
    // Finds or asks for each file of the action; false when the user cancelled.
    bool settleFiles(EditAction action);

    void showFolder();
    // Shows the folder as it is after an action, which may have written the server's files.
    void refreshFolder();

    WizardContext& context_;
    QLabel* folder_ = nullptr;
};

}  // namespace ftpd
