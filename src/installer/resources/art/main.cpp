// Draws the installer's artwork: the banner (211 x 44, 256 colours) and the window icon.
// Run by hand after a change: TaskKeeperMng-artwork <src/installer/resources>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

const QColor kDark(0x6e, 0x27, 0x0e);
const QColor kSorrel(0xc2, 0x62, 0x28);
const QColor kCream(0xf6, 0xe6, 0xc6);
const QColor kAmber(0xff, 0xcf, 0x7e);

// A horseshoe, open side down, in a box of `size` at `origin`.
void DrawHorseshoe(QPainter& painter, QPointF origin, qreal size) {
    // All measures scale with the box. The arc is inset by half the pen because a stroke spreads
    // evenly to both sides of its path; for size 34 the pen is 6.8 and the arc box 27.2 wide, so
    // the outer edge just touches the box.
    const qreal pen = size * 0.2;
    QRectF arc(origin.x() + pen / 2, origin.y() + pen / 2, size - pen, size - pen);
    QPainterPath shoe;
    // Qt counts degrees anticlockwise from three o'clock, so the sweep runs from -50 over the top
    // to 230 and leaves an 80 degree gap centred on the bottom.
    shoe.arcMoveTo(arc, -50);
    shoe.arcTo(arc, -50, 280);
    // Flat caps end the stroke at those angles; round or square ones would reach into the gap.
    painter.setPen(QPen(kCream, pen, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shoe);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDark);
    const qreal nail = pen * 0.32;
    // Six nail holes, 40 degrees apart and mirrored about the top, keep 30 degrees clear of each
    // end.
    for (int angle : {200, 160, 120, 60, 20, -20}) {
        QPainterPath probe;
        // Moving an empty path along the same arc is only a way to get the point at this angle.
        probe.arcMoveTo(arc, angle);
        painter.drawEllipse(probe.currentPosition(), nail, nail);
    }
}

// Tries sizes from the largest down until the text fits; if none does, the 7 pixel font is
// returned although it is too wide.
QFont FittingFont(const QString& family, int weight, const QString& text, int width, int largest) {
    QFont font(family);
    font.setWeight(static_cast<QFont::Weight>(weight));
    for (int pixels = largest; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) break;
    }
    return font;
}

QImage Banner() {
    // QPainter cannot draw on an indexed image, so the banner is painted in RGB and reduced at the
    // end.
    QImage image(211, 44, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, 211, 44);
    ground.setColorAt(0, kDark);
    ground.setColorAt(1, kSorrel);
    painter.fillRect(image.rect(), ground);
    DrawHorseshoe(painter, QPointF(6, 5), 34);

    const QString title = QStringLiteral("THE SORREL FTPD");
    const QString subtitle = QStringLiteral("SERVICE MANAGER");
    painter.setPen(QColor(0xff, 0xf8, 0xec));
    painter.setFont(FittingFont(QStringLiteral("DejaVu Sans"), QFont::Bold, title, 158, 16));
    painter.drawText(QRect(47, 3, 160, 22), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(QPen(kAmber, 1));
    painter.drawLine(48, 25, 205, 25);
    QFont small = FittingFont(QStringLiteral("DejaVu Sans"), QFont::DemiBold, subtitle, 150, 11);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(small);
    painter.drawText(QRect(48, 26, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    painter.end();
    // Indexed8 holds at most 256 colours, and dithering hides the steps this makes in the
    // gradient.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
}

QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and those outside the rounded corners are never painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, size, size);
    ground.setColorAt(0, kDark);
    ground.setColorAt(1, kSorrel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    DrawHorseshoe(painter, QPointF(size * 0.14, size * 0.12), size * 0.72);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts need the application object, so it comes before Banner().
    QGuiApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool written = Banner().save(folder + QStringLiteral("/banner.png"));
    // The save stands first in the condition so that the icon is written even when the banner
    // failed.
    written = Icon(32).save(folder + QStringLiteral("/icon.png")) && written;
    return written ? 0 : 1;
}
