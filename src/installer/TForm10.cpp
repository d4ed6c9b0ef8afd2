/*
 * Lays out a small window of fixed pixel geometry and turns a click on Install into one
 * InstallerModel run whose outcome picks the message box. Size and position come from FormCreate,
 * which runs at construction, again when the root notice appears, and once more when the window
 * frame becomes known. The notice's hidden state is what OuterSize goes by, so the notice must be
 * shown before FormCreate is called for it.
 */
#include "installer/TForm10.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "installer/InstallerTexts.h"
#include "installer/MessageBox.h"

namespace ftpd {

TForm10::TForm10(const std::filesystem::path& installerDirectory, ServiceLauncher& launcher,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      model_(installerDirectory, launcher) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("SorrelFTPD"));
    setWindowIcon(QIcon(QStringLiteral(":/installer/icon.png")));
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    // In pixels, not points, so the text keeps its proportion to the pixel geometry of the buttons
    // whatever the screen's resolution setting.
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::HighlightedText));
    setPalette(colours);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 217, 49);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/installer/banner.png")));

    // The two buttons keep their English captions in every language, as the window always had.
    BitBtn1 = new QPushButton(QStringLiteral("Install"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(32, 56, 65, 25);
    Button3 = new QPushButton(QStringLiteral("Close"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(120, 56, 65, 25);
    for (QPushButton* button : {BitBtn1, Button3}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Close comes first and holds the focus, so a Space pressed as the window opens closes it and
    // does not install.
    setTabOrder(Button3, BitBtn1);
    Button3->setFocus();

    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setWordWrap(true);
    // Plain text, so characters such as "<" in a folder name appear as they are; selectable, so
    // the command can be copied.
    Notice->setTextFormat(Qt::PlainText);
    Notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden explicitly: a child left alone would appear together with the window.
    Notice->hide();

    connect(BitBtn1, &QPushButton::clicked, this, &TForm10::BitBtn1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm10::Button3Click);
    FormCreate();
}

void TForm10::FormCreate() {
    // The frame is known only once the window exists; until then it counts as none.
    QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = OuterSize();
    // resize() takes the size inside the frame. With a frame of 1 left, right and below and 24
    // above, 227 x 111 becomes 225 x 86.
    resize(outer.width() - frame.left() - frame.right(),
           outer.height() - frame.top() - frame.bottom());
    // On a 1920 x 1080 screen at 0,0 the small window lands at 846,484. With no screen at all the
    // area equals the window, which then goes to 0,0.
    QScreen* display = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    QRect area = display != nullptr ? display->geometry() : QRect(QPoint(0, 0), outer);
    // move() places the outer frame.
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

QSize TForm10::OuterSize() const {
    // isHidden(), not isVisible(): a notice shown before the window itself is not yet visible, but
    // must already count here.
    if (Notice == nullptr || Notice->isHidden()) return {kOuterWidth, kOuterHeight};
    // A notice 60 pixels high gives 440 x 179.
    return {kNoticeWidth, kOuterHeight + Notice->height() + 8};
}

void TForm10::SetServerFolder(const std::filesystem::path& folder) {
    model_.SetServerDirectory(folder);
}

void TForm10::ShowRootNotice(const QString& command) {
    Notice->setText(
        InstallerTr::tr("Installing the service needs root. Close this window and start the "
                        "installer as root:") +
        QStringLiteral("\n\n") + command);
    // The width has to stand first, since the height is worked out from the text wrapped at 416
    // pixels. The top, 88, lies 7 pixels below the buttons' lower edge.
    Notice->setGeometry(8, 88, kNoticeWidth - 24, 10);
    Notice->setFixedHeight(Notice->heightForWidth(Notice->width()));
    Notice->show();
    BitBtn1->setEnabled(false);
    // The notice now counts in OuterSize, so the window is sized and centred anew.
    FormCreate();
}

void TForm10::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The frame may still be unknown at the first show; the flag then stays false and a later show
    // tries again. Once set, it keeps later shows from moving a window the user has placed
    // elsewhere.
    if (!placedWithFrame_ && windowHandle() != nullptr &&
        !windowHandle()->frameMargins().isNull()) {
        placedWithFrame_ = true;
        FormCreate();
    }
}

void TForm10::BitBtn1Click() {
    InstallOutcome outcome = model_.Install();
    if (outcome.kind == InstallOutcome::Kind::Started) {
        // The service host has already been started here; the warning only tells why it will
        // refuse the FTP server.
        if (outcome.untrusted)
            MessageBox::Show(this, MessageBox::Icon::Warning, UntrustedText(*outcome.untrusted));
        return;
    }
    // The message as it always read; beside it, the folder, when a program is missing.
    const QString detail = outcome.EndsProgram()
                               ? LookedInText(outcome.missingProgram, outcome.lookedIn)
                           : outcome.unreadableFolder.empty()
                               ? QString::fromLocal8Bit(outcome.detail.c_str())
                               : UnreadableFolderText(outcome.unreadableFolder);
    MessageBox::Show(this, outcome.EndsProgram() ? MessageBox::Icon::None : MessageBox::Icon::Error,
                     QString::fromLocal8Bit(outcome.text.c_str()), detail);
    // Closes only after the message has been dismissed, as Show blocks on a box it opens. After a
    // Failed outcome the window stays, and Install can be clicked again.
    if (outcome.EndsProgram()) close();
}

void TForm10::Button3Click() { close(); }

}  // namespace ftpd
