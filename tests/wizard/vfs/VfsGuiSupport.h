#pragma once
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/users/UsersIds.h"
#include "wizard/vfs/VfsEditorDlg.h"
#include "wizard/vfs/VfsIds.h"

namespace ftpd::test {

inline std::string CrlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

inline QListView* MountList(const QWidget* dialog) {
    return FindControl<QListView>(dialog, VfsEditorIds::kMountList);
}

// The mount list's lines as their original bytes, top to bottom.
inline std::vector<std::string> MountLines(const QWidget* dialog) {
    std::vector<std::string> lines;
    const QAbstractItemModel* model = MountList(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QByteArray bytes = model->index(row, 0).data(Qt::UserRole).toByteArray();
        lines.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return lines;
}

inline int SelectedRow(const QWidget* dialog) {
    const QModelIndexList rows = MountList(dialog)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// Clicks the line, as the administrator selects it.
inline void SelectLine(const QWidget* dialog, int row) {
    QListView* list = MountList(dialog);
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

inline int RowOf(const QWidget* dialog, const std::string& line) {
    const auto lines = MountLines(dialog);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (lines[row] == line) return static_cast<int>(row);
    }
    return -1;
}

inline QComboBox* OwnerBox(const QWidget* dialog, int id) {
    return FindControl<QComboBox>(dialog, id);
}

// The index of the entry showing `text`, as a click in the box's list picks it.
inline int EntryIndex(const QWidget* dialog, int id, const QString& text) {
    return FindControl<QComboBox>(dialog, id)->findText(text, Qt::MatchExactly);
}

inline QStringList OwnerEntries(const QWidget* dialog, int id) {
    QStringList entries;
    const QComboBox* box = OwnerBox(dialog, id);
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return entries;
}

inline QTreeView* Tree(const QWidget* dialog) {
    return dialog->findChild<QTreeView*>(QStringLiteral("VfsTree"));
}

// The tree's rows, depth first, each as
// "indent name | physical | permissions | owner : group | inherit".
inline QStringList TreeRows(const QWidget* dialog) {
    QStringList rows;
    const QAbstractItemModel* model = Tree(dialog)->model();
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(parent); ++column) {
                cells << model->index(row, column, parent).data().toString();
            }
            rows << QString(depth * 2, QLatin1Char(' ')) + cells.join(QStringLiteral(" | "));
            walk(model->index(row, 0, parent), depth + 1);
        }
    };
    walk({}, 0);
    return rows;
}

inline void Trigger(const QWidget* dialog, int commandId) {
    auto* action = dialog->findChild<QAction*>(ControlName(commandId));
    ASSERT_NE(action, nullptr) << commandId;
    action->trigger();
}

// The permission box of a class of users (owner, same group, other groups) and a flag
// (read, write, delete).
inline int PermissionId(int userClass, int flag) {
    return VfsEditorIds::kPermissions.at(static_cast<std::size_t>(userClass))
        .at(static_cast<std::size_t>(flag));
}

// "754" into the nine boxes.
inline void SetPermissions(const QWidget* dialog, const char* digits) {
    for (int userClass = 0; userClass < 3; ++userClass) {
        const int digit = digits[userClass] - '0';
        for (int flag = 0; flag < 3; ++flag) {
            FindControl<QAbstractButton>(dialog, PermissionId(userClass, flag))
                ->setChecked((digit & (4 >> flag)) != 0);
        }
    }
}

inline std::string Permissions(const QWidget* dialog) {
    std::string digits;
    for (int userClass = 0; userClass < 3; ++userClass) {
        int digit = 0;
        for (int flag = 0; flag < 3; ++flag) {
            if (FindControl<QAbstractButton>(dialog, PermissionId(userClass, flag))->isChecked()) {
                digit += 4 >> flag;
            }
        }
        digits += static_cast<char>('0' + digit);
    }
    return digits;
}

// A mount point as the editor's controls take it.
struct MountInput {
    std::string physicalPath;
    std::string virtualPath;
    const char* permissions = "755";
    bool inherit = true;
    QString ownerUser;
    QString ownerGroup;
};

// On page 4: opens the editor, lets `look` see it first, adds `mount` and closes the
// editor with OK; then Next.
inline void AddMountFromPage4(QWidget* page, const MountInput& mount,
                              const std::function<void(QWidget*)>& look = {}) {
    ModalScript editor;
    editor.Then("IDD_132", [&](QWidget* dialog) {
        if (look) look(dialog);
        GuiTest::SetText(dialog, VfsEditorIds::kPhysicalPath,
                         QString::fromStdString(mount.physicalPath));
        GuiTest::SetText(dialog, VfsEditorIds::kVirtualPath,
                         QString::fromStdString(mount.virtualPath));
        SetPermissions(dialog, mount.permissions);
        GuiTest::SetChecked(dialog, VfsEditorIds::kInherit, mount.inherit);
        OwnerBox(dialog, VfsEditorIds::kOwnerUser)
            ->setCurrentIndex(EntryIndex(dialog, VfsEditorIds::kOwnerUser, mount.ownerUser));
        OwnerBox(dialog, VfsEditorIds::kOwnerGroup)
            ->setCurrentIndex(EntryIndex(dialog, VfsEditorIds::kOwnerGroup, mount.ownerGroup));
        GuiTest::Click(dialog, VfsEditorIds::kAdd);
        GuiTest::Click(dialog, VfsEditorIds::kOk);
    });
    EXPECT_TRUE(editor.Run([&] { GuiTest::Click(page, VfsIntroIds::kSetup); }));
    GuiTest::Click(page, VfsIntroIds::kNext);
}

// The design from the welcome screen through its five pages (IDD_102, IDD_131, IDD_142,
// IDD_136, IDD_135), one step per page; a step left empty takes the page as it is (Next,
// Finish on the last). True when every page was reached.
struct DesignSteps {
    ModalScript::Action basic, more, users, vfs, finish;
};

inline bool RunDesign(QWidget* welcome, const DesignSteps& steps) {
    const auto next = [](int id) { return [id](QWidget* page) { GuiTest::Click(page, id); }; };
    ModalScript script;
    script.Then("IDD_102", steps.basic ? steps.basic : next(1));
    script.Then("IDD_131", steps.more ? steps.more : next(1));
    script.Then("IDD_142", steps.users ? steps.users : next(UsersGroupsIntroIds::kNext));
    script.Then("IDD_136", steps.vfs ? steps.vfs : next(VfsIntroIds::kNext));
    script.Then("IDD_135", steps.finish ? steps.finish : next(1));
    return script.Run([&] { GuiTest::Click(welcome, WelcomeIds::kDesign); });
}

// The editor in wizard mode, laid out for a 1024x768 screen (less a title bar and a
// panel): it fits, OK and Cancel lie inside it, the splitter holds list and tree, and the
// tree shows all its columns, the owners beside the triplets, none narrower than its header.
inline void ExpectFitsSmallScreen(WizardContext& context) {
    CVfsEditorDlg dialog(context, nullptr);
    const QSize screen(1024 - 16, 768 - 48);
    EXPECT_LE(dialog.minimumSizeHint().width(), screen.width());
    EXPECT_LE(dialog.minimumSizeHint().height(), screen.height());
    dialog.resize(screen);
    dialog.show();
    QApplication::processEvents();
    for (int id : {VfsEditorIds::kOk, VfsEditorIds::kCancel}) {
        QWidget* button = FindControl<QWidget>(&dialog, id);
        ASSERT_NE(button, nullptr) << id;
        const QRect place(button->mapTo(&dialog, QPoint()), button->size());
        EXPECT_TRUE(dialog.rect().contains(place)) << id;
    }
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("VfsSplitter"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->count(), 2);
    QTreeView* tree = Tree(&dialog);
    EXPECT_EQ(tree->model()->columnCount(), 5);
    const QHeaderView* header = tree->header();
    const int last = tree->model()->columnCount() - 1;
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last),
              tree->viewport()->width())
        << "the inherit column is cut off";
    // Each column at least as wide as its header's words: the physical path is never a sliver.
    for (int column = 0; column <= last; ++column) {
        const QString title = tree->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title))
            << column;
    }
}

}  // namespace ftpd::test
