#pragma once
#include <QAbstractItemModel>

#include "models/VfsTreeModel.h"

namespace ftpd {

// The read-only tree beside the mount list: one row per directory of the virtual file
// system, with its physical folder, its permissions as R/W/X triplets (owner, same group,
// other groups) and its inherit flag. It follows the tree node by node.
class VfsTreeItemModel final : public QAbstractItemModel, private VfsTreeObserver {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        PhysicalColumn,
        PermissionsColumn,
        OwnersColumn,
        InheritColumn,
        ColumnCount
    };

    VfsTreeItemModel(const VfsTreeModel& tree, QObject* parent);
    VfsTreeObserver* observer() { return this; }

    // The row of a virtual path, invalid when the tree has none.
    QModelIndex indexOf(std::string_view virtualPath) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // What a node and the directories below it show has changed.
    void subtreeChanged();

private:
    const VfsTreeNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const VfsTreeNode& node, int column = 0) const;

    void BeginInsert(const VfsTreeNode& parent, std::size_t row) override;
    void EndInsert() override;
    void BeginRemove(const VfsTreeNode& parent, std::size_t row) override;
    void EndRemove() override;
    void Changed(const VfsTreeNode& node) override;
    void BeginReset() override;
    void EndReset() override;

    const VfsTreeModel& tree_;
};

}  // namespace ftpd
