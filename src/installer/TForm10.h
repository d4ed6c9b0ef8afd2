#pragma once
#include <QWidget>

#include <filesystem>

#include "installer/InstallerModel.h"

class QLabel;
class QPushButton;

namespace ftpd {

// The installer's one window: the banner, Install and Close.
class TForm10 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOuterWidth = 227;
    static constexpr int kOuterHeight = 111;
    static constexpr int kNoticeWidth = 440;

    TForm10(const std::filesystem::path& installerDirectory, ServiceLauncher& launcher,
            QWidget* parent = nullptr);

    // The FTP server's folder, when it is not the installer's own.
    void SetServerFolder(const std::filesystem::path& folder);
    // Run by a user who may not install: says so, with the command that may, below the
    // buttons, and Install does nothing.
    void ShowRootNotice(const QString& command);

    // The designer's names: Image1 = banner, BitBtn1 = Install, Button3 = Close.
    QLabel* Image1 = nullptr;
    QLabel* Notice = nullptr;  // the folder worked on, and the root notice
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button3 = nullptr;

public slots:
    void BitBtn1Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Gives the window its outer size and puts it in the middle of the screen.
    void FormCreate();

    // The outer size: the Part's, or taller (and wider) while a notice stands below.
    QSize OuterSize() const;

    InstallerModel model_;
    bool placedWithFrame_ = false;
};

}  // namespace ftpd
