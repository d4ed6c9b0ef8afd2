#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "models/VfsEditorModel.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListView;
class QMenuBar;
class QTreeView;

namespace ftpd {

struct WizardContext;
class VfsListModel;
class VfsTreeItemModel;

// The virtual file system editor (dialog 132): the sorted mount list with Add, Delete and
// Update, the fields of one mount line, the File menu, and beside the list a read-only tree
// of the virtual file system as clients will see it. The behaviour is VfsEditorModel's.
class CVfsEditorDlg final : public QDialog {
    Q_OBJECT
public:
    CVfsEditorDlg(WizardContext& context, QWidget* parent);
    ~CVfsEditorDlg() override;

    // Set before the dialog is shown: edit the file VfsFilePath (the welcome screen's Edit
    // action) instead of handing the list to the design.
    void setFileMode(bool on);
    void setVisible(bool visible) override;

private:
    void buildControls();
    QMenuBar* buildFileMenu();
    QGroupBox* buildMountPointsGroup(QList<QWidget*>& order);
    QHBoxLayout* buildOwnerRow(QGroupBox* settings);
    QGridLayout* buildPermissionGrid(QGroupBox* settings);
    QGroupBox* buildTreeGroup();
    QHBoxLayout* buildButtons(QList<QWidget*>& order);
    void attachTooltips();
    void connectCommands();
    VfsFields readControls() const;
    void showModel();
    void run(const std::function<VfsOutcome()>& command);
    void showNotices(const VfsOutcome& outcome);
    void mountSelectionChanged();
    void openFile();
    void newFile();
    void saveFile();
    void saveFileAs();
    void ownerTextChanged(bool user);
    void chooseFolder();

    WizardContext& context_;
    std::unique_ptr<FilePrompts> prompts_;
    std::unique_ptr<VfsEditorModel> model_;
    VfsListModel* mountModel_ = nullptr;
    VfsListModel* ownerUsersModel_ = nullptr;
    VfsListModel* ownerGroupsModel_ = nullptr;
    VfsTreeItemModel* treeModel_ = nullptr;

    QListView* mountList_ = nullptr;
    QLineEdit* physicalPath_ = nullptr;
    QLineEdit* virtualPath_ = nullptr;
    QComboBox* ownerUser_ = nullptr;
    QComboBox* ownerGroup_ = nullptr;
    // Owner, same group, other groups; read, write, delete.
    std::array<std::array<QCheckBox*, 3>, 3> permissionBoxes_{};
    QCheckBox* inherit_ = nullptr;
    QTreeView* tree_ = nullptr;

    bool opened_ = false;
    bool columnsFitted_ = false;
    bool busy_ = false;  // a command or the view itself is changing the controls
};

}  // namespace ftpd
