/*
 * Serves a combo box its rows out of a list of byte strings that it points at but does not own.
 * Show swaps the pointer inside a model reset, data turns bytes into text for one row at a time,
 * and Clear drops the pointer, after which the row count is zero.
 */
#include "wizard/users/ByteListModel.h"

#include "texts/Bytes.h"

namespace ftpd {

bool ByteListModel::Show(const EntryViews& entries, std::uint64_t revision) {
    // Both must match: two lists can carry the same revision number, and one list can change in
    // place while its address stays the same.
    if (entries_ == &entries && revision_ == revision) return false;
    beginResetModel();
    entries_ = &entries;
    revision_ = revision;
    endResetModel();
    return true;
}

void ByteListModel::Clear() {
    beginResetModel();
    entries_ = nullptr;
    revision_ = ~std::uint64_t{0};
    endResetModel();
}

int ByteListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || entries_ == nullptr) return 0;
    return static_cast<int>(entries_->size());
}

QVariant ByteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || entries_ == nullptr || index.row() >= rowCount()) return {};
    const std::string_view entry = (*entries_)[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return FromBytes(entry);
    case BytesRole: return QByteArray(entry.data(), static_cast<qsizetype>(entry.size()));
    default: return {};
    }
}

QModelIndexList ByteListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                     int hits, Qt::MatchFlags flags) const {
    if (!flags.testFlag(Qt::MatchStartsWith)) return {};
    return QAbstractListModel::match(start, role, value, hits, flags);
}

}  // namespace ftpd
