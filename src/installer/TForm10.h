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

    TForm10(const std::filesystem::path& installerDirectory, ServiceLauncher& launcher, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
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

    InstallerModel model_;
    bool placedWithFrame_ = false;
};

}  // namespace ftpd
