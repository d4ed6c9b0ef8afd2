#include "wizard/vfs/TreeColumns.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <vector>

namespace ftpd {

void FitColumnsToContent(QTreeView& tree, std::initializer_list<int> shrinkable) {
    QHeaderView* header = tree.header();
    const int count = header->count();
    if (count == 0) return;
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The tree's own measure of its shown cells, public where the view class declares it.
    const QAbstractItemView& view = tree;
    std::vector<int> width(static_cast<std::size_t>(count));
    std::vector<int> least(width.size());
    for (int column = 0; column < count; ++column) {
        const auto at = static_cast<std::size_t>(column);
        // The header's words with the style's margins: never a sliver that hides them.
        const QString title =
            tree.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        least[at] = header->fontMetrics().horizontalAdvance(title) +
                    2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        width[at] = std::max(least[at], view.sizeHintForColumn(column));
    }
    const int room = tree.viewport()->width();
    int excess = std::accumulate(width.begin(), width.end(), 0) - room;
    if (excess > 0) {
        // Each shrinkable column gives in proportion to what it has above its header.
        int spare = 0;
        for (const int column : shrinkable) {
            const auto at = static_cast<std::size_t>(column);
            spare += width[at] - least[at];
        }
        const int taken = std::min(excess, spare);
        int left = taken;
        for (const int column : shrinkable) {
            if (spare == 0) break;
            const auto at = static_cast<std::size_t>(column);
            const int give = std::min(left, (width[at] - least[at]) * taken / spare + 1);
            width[at] -= std::min(give, width[at] - least[at]);
            left -= give;
        }
    } else if (shrinkable.size() > 0) {
        width[static_cast<std::size_t>(*shrinkable.begin())] -= excess;  // the room left
    }
    for (int column = 0; column < count; ++column)
        tree.setColumnWidth(column, width[static_cast<std::size_t>(column)]);
}

}  // namespace ftpd
