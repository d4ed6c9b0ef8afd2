#pragma once
#include <QDialog>

namespace ftpd {

// Stands in for an editor whose window is not part of this build yet.
class NotAvailableDlg : public QDialog {
    Q_OBJECT
public:
    NotAvailableDlg(const QString& action, QWidget* parent);
};

}  // namespace ftpd
