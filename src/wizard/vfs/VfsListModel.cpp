/*
 * Lets Qt's list views read a sorted list of byte strings without copying the list. rowCount() and
 * data() look at list_ directly, so the list must outlive this model, and each change has to sit
 * between the matching Begin and End calls for the views to keep their rows right.
 */
#include "wizard/vfs/VfsListModel.h"

#include <QByteArray>

#include "texts/Bytes.h"
#include "wizard/app/ShownBytes.h"

namespace ftpd {
namespace {

int Row(std::size_t row) { return static_cast<int>(row); }

}  // namespace

VfsListModel::VfsListModel(const SortedList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

int VfsListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is an entry of the flat list, and entries have no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

QVariant VfsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= list_.size()) {
        return {};
    }
    const std::string_view entry = list_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:  // a long line is cut off in its box
        return FromBytes(entry);
    // This constructor makes a deep copy, so the value stays good after the list changes.
    case kBytesRole: return QByteArray(entry.data(), static_cast<qsizetype>(entry.size()));
    default: return {};
    }
}

void VfsListModel::BeginInsert(std::size_t row) { beginInsertRows({}, Row(row), Row(row)); }
void VfsListModel::EndInsert() { endInsertRows(); }
void VfsListModel::BeginRemove(std::size_t row) { beginRemoveRows({}, Row(row), Row(row)); }
void VfsListModel::EndRemove() { endRemoveRows(); }
void VfsListModel::BeginReset() { beginResetModel(); }
void VfsListModel::EndReset() { endResetModel(); }

}  // namespace ftpd
