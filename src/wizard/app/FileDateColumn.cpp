/*
 * Sits between a file system model and its view and rewrites the display text of the date column
 * from the file's modification time. Other columns and roles pass through unchanged.
 */
#include "wizard/app/FileDateColumn.h"

#include <QFileSystemModel>
#include <QLocale>

namespace ftpd {
namespace {

constexpr int kDateColumn = 3;  // QFileSystemModel: name, size, type, date modified

}  // namespace

QString RenderableDateTimeFormat(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A doubled quote toggles twice and leaves the state as it was. Inside quotes "B" is
        // literal text and is copied.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('B')) {
            out += c;
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('B')) ++i;
        // The whole run becomes one marker: "yyyy/M/d Bh:mm" gives "yyyy/M/d APh:mm", and "BBBB"
        // also gives a single "AP".
        out += QLatin1String("AP");
    }
    return out;
}

QVariant FileDateColumn::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.column() != kDateColumn)
        return QIdentityProxyModel::data(index, role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return QIdentityProxyModel::data(index, role);
    const QLocale locale = QLocale::system();
    // The index belongs to this proxy, so it must be mapped before the source model can use it.
    return locale.toString(files->lastModified(mapToSource(index)),
                           RenderableDateTimeFormat(locale.dateTimeFormat(QLocale::ShortFormat)));
}

}  // namespace ftpd
