#pragma once
#include <QAbstractListModel>

#include "lists/SortedList.h"

namespace ftpd {

// Shows a sorted list of the editor (mount lines, owner names) in a list or combo box. It
// follows the list's changes row by row; each row is decoded only when it is painted, and
// kBytesRole gives its original bytes.
class VfsListModel final : public QAbstractListModel, private SortedListObserver {
public:
    VfsListModel(const SortedList& list, QObject* parent);
    // The list tells this model of every change from now on; pass the list's owner's setter.
    SortedListObserver* observer() { return this; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void BeginInsert(std::size_t row) override;
    void EndInsert() override;
    void BeginRemove(std::size_t row) override;
    void EndRemove() override;
    void BeginReset() override;
    void EndReset() override;

    const SortedList& list_;
};

}  // namespace ftpd
