#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "models/WizardState.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/WizardContext.h"
#include "wizard/screenshots/Scenes.h"
#include "wizard/vfs/VfsEditorDlg.h"
#include "wizard/vfs/VfsIds.h"
#include "wizard/vfs/VfsIntroDlg.h"

namespace ftpd {
namespace {

// The editor as an administrator leaves it after adding a few mount points: folders every
// Linux system has, so the picture is the same on every machine, and a root folder that
// does not exist here, to show how the tree marks it.
std::unique_ptr<QWidget> EditorScene(WizardContext& context) {
    QTemporaryDir folder;
    const std::string users = folder.filePath(QStringLiteral("site.user")).toStdString();
    std::ofstream(users, std::ios::binary) << "alice:2:pw:staff:1:0:0:0:0:0:0:0::default\r\n"
                                              "bob:3:pw:guests:1:0:0:0:0:0:0:0::eng\r\n";
    context.state.userFilePath = users;
    context.state.definition.rootDirectory = "/srv/ftp";
    auto editor = std::make_unique<CVfsEditorDlg>(context, nullptr);
    editor->show();
    const auto add = [&](const char* physical, const char* virtualPath) {
        if (!QDir(QString::fromLatin1(physical)).exists()) return;  // no message box here
        FindControl<QLineEdit>(editor.get(), VfsEditorIds::kPhysicalPath)
            ->setText(QString::fromLatin1(physical));
        FindControl<QLineEdit>(editor.get(), VfsEditorIds::kVirtualPath)
            ->setText(QString::fromLatin1(virtualPath));
        FindControl<QPushButton>(editor.get(), VfsEditorIds::kAdd)->click();
    };
    add("/usr/share", "/pub/docs");
    add("/var/tmp", "/incoming");
    add("/usr/lib", "/pub/mirror/lib");
    // The /pub/docs line shown, as after a click on it.
    auto* list = FindControl<QListView>(editor.get(), VfsEditorIds::kMountList);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString().contains(QStringLiteral("|/pub/docs|"))) {
            list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        }
    }
    return editor;
}

}  // namespace

void AddVfsScenes(ScreenshotScenes& scenes) {
    scenes.push_back({QStringLiteral("vfs_page"), [](WizardContext& context) {
                          return std::make_unique<CVfsIntroDlg>(context, nullptr);
                      }});
    scenes.push_back({QStringLiteral("vfs_editor"), EditorScene});
}

}  // namespace ftpd
