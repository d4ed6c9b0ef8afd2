#pragma once
#include <QAbstractListModel>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lists/EntryViews.h"
#include "wizard/app/ShownBytes.h"

namespace ftpd {

// A combo box's entries straight from a dialog model's sorted box: the whole list changes
// at once (one reset, not an insertion per item), names are decoded only when drawn, and
// each entry keeps its bytes (BytesRole) so a name that the locale cannot decode is
// written back unchanged.
class ByteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int BytesRole = kBytesRole;

    using QAbstractListModel::QAbstractListModel;

    // Shows `entries` (kept by reference: the dialog model outlives this view) when
    // `revision` differs from the one shown. Returns whether the list was replaced.
    bool Show(const EntryViews& entries, std::uint64_t revision);
    // Lets go of the entries (before the dialog model that holds them goes away).
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Typed text never selects an entry by itself (the combo box looks it up with an exact
    // match when editing ends): the selection changes only when an entry is chosen from the
    // list, as Update user relies on. Searching the open list by its first letters works.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

private:
    const EntryViews* entries_ = nullptr;
    std::uint64_t revision_ = ~std::uint64_t{0};
};

}  // namespace ftpd
