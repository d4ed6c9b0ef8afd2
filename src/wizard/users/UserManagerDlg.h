#pragma once
#include <QDialog>
#include <array>

#include "models/UserManagerModel.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMenuBar;

namespace ftpd {

class ByteListModel;
class UnsignedSpinBox;
struct WizardContext;

// The user management dialog: one user of the users file at a
// time and the addresses it may connect from. A view over UserManagerModel: every command
// copies the controls into a form, runs the model's command and shows its outcome.
class CUserManagerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUserManagerDlg(WizardContext& context, QWidget* parent = nullptr);
    ~CUserManagerDlg() override;

    const UserManagerModel& model() const { return model_; }

public slots:
    void accept() override;  // OK: takes the values; a bad number keeps the dialog open

private:
    void buildControls();
    void buildFileMenu();
    QGridLayout* buildAccountGrid(QGroupBox* frame, QList<QWidget*>& order);
    QGridLayout* buildLimitGrid(QGroupBox* frame, QList<QWidget*>& order);
    QHBoxLayout* buildAddressRow(QGroupBox* frame, QList<QWidget*>& order);
    void connectCommands();
    void present(const UserManagerOutcome& outcome);
    void syncBoxes(bool keepTexts);
    void showValues();
    void report(const UserManagerOutcome& outcome);
    UserManagerForm form() const;
    void limitToggled(UserLimit limit);

    UserManagerModel model_;
    QMenuBar* menuBar_ = nullptr;
    QComboBox* users_ = nullptr;
    QComboBox* groups_ = nullptr;
    QComboBox* addresses_ = nullptr;
    QComboBox* level_ = nullptr;
    QComboBox* language_ = nullptr;
    ByteListModel* usersModel_ = nullptr;
    ByteListModel* groupsModel_ = nullptr;
    ByteListModel* addressesModel_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLineEdit* uploaded_ = nullptr;
    QLineEdit* downloaded_ = nullptr;
    QCheckBox* accountAllowed_ = nullptr;
    QCheckBox* ipCheckingDisabled_ = nullptr;
    // Download, upload, ratio, maximum logins: in UserLimit order.
    std::array<QCheckBox*, 4> limitOn_{};
    std::array<UnsignedSpinBox*, 4> limit_{};
};

}  // namespace ftpd
