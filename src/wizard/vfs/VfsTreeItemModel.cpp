/*
 * Adapts the virtual directory tree to Qt's item model, so that a tree view can show it without a
 * copy of the data. Each index carries a pointer to its tree node, and data describes that node
 * afresh on each call before it picks text, tip, colour, font or icon. Changes arrive through the
 * private observer methods, which turn them into Qt's begin and end calls. The tree has to
 * announce a change before making it and finish it afterwards, or views would hold indexes to
 * nodes that have moved or gone.
 */
#include "wizard/vfs/VfsTreeItemModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>

#include "texts/Bytes.h"
#include "wizard/vfs/VfsTexts.h"

namespace ftpd {
namespace {

// Qt counts rows in int, the tree in std::size_t.
int Row(std::size_t row) { return static_cast<int>(row); }

QString NameText(const VfsTreeRow& row) {
    if (row.name.empty()) return VfsTr::tr("(no virtual path)");
    return FromBytes(row.name);
}

QString PhysicalText(const VfsTreeRow& row) {
    QString text = FromBytes(row.physicalFolder);
    if (row.physicalMissing) text += VfsTr::tr(" (does not exist)");
    return text;
}

// "owner user : owner group", beside the triplets they give a meaning to.
QString OwnersText(const VfsTreeRow& row) {
    // Only when both names are empty is the cell blank; with user alice and no group it reads
    // "alice : ", so the side that is missing stays visible.
    if (row.ownerUser.empty() && row.ownerGroup.empty()) return {};
    return FromBytes(row.ownerUser) + QStringLiteral(" : ") + FromBytes(row.ownerGroup);
}

QString InheritText(const VfsTreeRow& row) {
    // A directory without a mount line has no inherit flag of its own, so the cell is blank rather
    // than "no".
    if (row.mountLines == 0) return {};
    return YesNoText(row.inherits);
}

// The first matching condition wins, so the order ranks the messages: a row whose path is not full
// and which has two mount lines explains only the path.
QString ToolTip(const VfsTreeRow& row, int column) {
    switch (column) {
    case VfsTreeItemModel::NameColumn:
        if (row.notFullPath) {
            return VfsTr::tr(
                "not a full virtual path: it does not begin with /, so clients cannot "
                "reach it");
        }
        if (row.mountLines > 1) {
            return VfsTr::tr(
                       "%1 mount lines place a folder here; the first one in the list is shown")
                .arg(row.mountLines);
        }
        if (row.mountLines == 0) return VfsTr::tr("a directory on the way to a mount point");
        return FromBytes(row.virtualPath);
    case VfsTreeItemModel::PhysicalColumn:
        if (row.physicalMissing) return VfsTr::tr("the physical folder does not exist");
        if (row.physicalDerived) return VfsTr::tr("a folder inside the mount point above");
        return {};
    case VfsTreeItemModel::PermissionsColumn:
        if (row.permissionsUnreadable) {
            return VfsTr::tr(
                "the permission field cannot be read: it must begin with three digits");
        }
        if (row.permissionsInherited) return VfsTr::tr("inherited from the mount point above");
        // Reached only when nothing was inherited: the directory has a physical folder but neither
        // a mount line nor permissions, which explains the empty cell.
        if (row.mountLines == 0 && row.permissions.empty() && !row.physicalFolder.empty()) {
            return VfsTr::tr("the mount point above does not pass its permissions on");
        }
        return VfsTr::tr("R read, W write, X delete: owner, same group users, other group users");
    default: return {};
    }
}

}  // namespace

VfsTreeItemModel::VfsTreeItemModel(const VfsTreeModel& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {}

// An invalid index stands for the tree's top node, which has no row in the view. Any other index
// must come from this model, as its pointer is cast without a check.
const VfsTreeNode* VfsTreeItemModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid()) return &tree_.top();
    return static_cast<const VfsTreeNode*>(index.internalPointer());
}

// The inverse of nodeOf: the top node becomes the invalid index, so its children appear at the
// root level. The const_cast only serves to store the pointer; nodeOf gives it back as const.
QModelIndex VfsTreeItemModel::indexOfNode(const VfsTreeNode& node, int column) const {
    if (&node == &tree_.top()) return {};
    return createIndex(Row(node.row()), column, const_cast<VfsTreeNode*>(&node));
}

QModelIndex VfsTreeItemModel::indexOf(std::string_view virtualPath) const {
    const VfsTreeNode* node = tree_.Find(virtualPath);
    return node ? indexOfNode(*node) : QModelIndex();
}

QModelIndex VfsTreeItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ColumnCount) return {};
    // Only column 0 has children, here and in rowCount; the two must agree or a view would ask for
    // rows that do not exist.
    if (parent.isValid() && parent.column() != 0) return {};
    const VfsTreeNode* node = nodeOf(parent);
    if (static_cast<std::size_t>(row) >= node->childCount()) return {};
    return indexOfNode(node->child(static_cast<std::size_t>(row)), column);
}

QModelIndex VfsTreeItemModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const VfsTreeNode* parentNode = nodeOf(child)->parent();
    // The parent index is in column 0 whatever the child's column, to match index. For a
    // first-level node the parent is the top node, hence an invalid index.
    return parentNode ? indexOfNode(*parentNode) : QModelIndex();
}

int VfsTreeItemModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(nodeOf(parent)->childCount());
}

int VfsTreeItemModel::columnCount(const QModelIndex&) const { return ColumnCount; }

QVariant VfsTreeItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Describe runs for each role of each cell, even for roles that end in an empty value, so its
    // cost is paid on every repaint.
    const VfsTreeRow row = tree_.Describe(*nodeOf(index));
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (column) {
        case NameColumn: return NameText(row);
        case PhysicalColumn: return PhysicalText(row);
        case PermissionsColumn: return FromBytes(row.permissions);
        case OwnersColumn: return OwnersText(row);
        case InheritColumn: return InheritText(row);
        default: return {};
        }
    case Qt::ToolTipRole: return ToolTip(row, column);
    case Qt::ForegroundRole:
        // Red is tested before grey: a derived folder that does not exist must stand out as
        // missing.
        if ((column == PhysicalColumn && row.physicalMissing) ||
            (column == NameColumn && row.notFullPath) ||
            (column == PermissionsColumn && row.permissionsUnreadable)) {
            return QBrush(QColor(0xb0, 0x00, 0x20));
        }
        if ((column == PhysicalColumn && row.physicalDerived) ||
            ((column == PermissionsColumn || column == OwnersColumn) && row.permissionsInherited)) {
            return QBrush(QColor(0x70, 0x70, 0x70));
        }
        return {};
    case Qt::FontRole: {
        // The fixed-width font lines up the permission triplets from row to row. Italics mark a
        // directory without a mount line in all columns.
        QFont font = column == PermissionsColumn
                         ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                         : QFont();
        if (row.mountLines == 0) font.setItalic(true);
        return font;
    }
    case Qt::DecorationRole:
        if (column == NameColumn) {
            return QApplication::style()->standardIcon(row.mountLines > 0 ? QStyle::SP_DriveHDIcon
                                                                          : QStyle::SP_DirIcon);
        }
        if (column == PhysicalColumn && row.physicalMissing) {
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        return {};
    default: return {};
    }
}

QVariant VfsTreeItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case NameColumn: return FieldName(Field::VirtualPath);
        case PhysicalColumn: return FieldName(Field::PhysicalPath);
        case PermissionsColumn: return VfsTr::tr("owner / group / others");
        case OwnersColumn: return VfsTr::tr("owner : group");
        case InheritColumn: return VfsTr::tr("inherit");
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole && section == PermissionsColumn) {
        return VfsTr::tr("R read, W write, X delete: owner, same group users, other group users");
    }
    return {};
}

// Must run before the child is added. One row goes in at a time, so first and last are the same
// number, and a child of the top node gets the invalid parent that Qt expects for the root level.
void VfsTreeItemModel::BeginInsert(const VfsTreeNode& parent, std::size_t row) {
    beginInsertRows(indexOfNode(parent), Row(row), Row(row));
}
void VfsTreeItemModel::EndInsert() { endInsertRows(); }
// Runs while the node is still in its place, so that views can let go of indexes that point to it.
void VfsTreeItemModel::BeginRemove(const VfsTreeNode& parent, std::size_t row) {
    beginRemoveRows(indexOfNode(parent), Row(row), Row(row));
}
void VfsTreeItemModel::EndRemove() { endRemoveRows(); }
// dataChanged covers just this node's own row. The rows below may show folders or permissions
// taken from it, and subtreeChanged is the signal for those.
void VfsTreeItemModel::Changed(const VfsTreeNode& node) {
    emit dataChanged(indexOfNode(node, NameColumn), indexOfNode(node, InheritColumn));
    emit subtreeChanged();
}
void VfsTreeItemModel::BeginReset() { beginResetModel(); }
void VfsTreeItemModel::EndReset() { endResetModel(); }

}  // namespace ftpd
