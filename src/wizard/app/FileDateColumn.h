#pragma once
#include <QIdentityProxyModel>
#include <QString>

namespace ftpd {

// The file chooser's "Date Modified" column in a format Qt can render. The locale data of
// some languages (zh_TW among them) write the time with "B", a day period Qt's date
// formatter does not know and prints as a letter ("2026/12/16 B3:05"); the same time
// with the locale's AM/PM text reads right ("2026/12/16 下午3:05").
class FileDateColumn final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// The locale's short date-and-time format with every unquoted run of "B" read as "AP".
QString RenderableDateTimeFormat(const QString& format);

}  // namespace ftpd
