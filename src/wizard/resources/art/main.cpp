// Draws the wizard's own artwork into src/wizard/resources: the welcome picture (bitmap
// 149), the pages' left strip (bitmap 139) and the program icon (icon 128) in four sizes.
// Run by hand after changing a drawing: ftpdwizard-artwork src/wizard/resources
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The shared palette: sky and mist also colour the icon's background, so a change here alters
// several pictures.
const QColor kSky(0x1d, 0x5c, 0x63);
const QColor kMist(0xb8, 0xe0, 0xd2);
const QColor kLeaf(0x3f, 0xa3, 0x4d);
const QColor kLeafDark(0x1e, 0x6b, 0x2e);
const QColor kRidgeFar(0x5f, 0x9e, 0x93);
const QColor kRidgeNear(0x2c, 0x6e, 0x62);

// A sorrel leaf: three heart-shaped leaflets around a centre.
void DrawSorrel(QPainter& p, QPointF centre, qreal radius) {
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(centre);
        // The leaflet is drawn along the positive x axis and then turned to -90, 30 and 150
        // degrees. With y pointing down, that is straight up, lower right and lower left.
        p.rotate(-90 + i * 120);
        QPainterPath heart;
        heart.moveTo(0, 0);
        // The second curve mirrors the first across the x axis. The control points reach 1.05 *
        // radius but the curves meet at 0.95, which makes the notch of the heart.
        heart.cubicTo(radius * 0.2, -radius * 0.55, radius * 1.05, -radius * 0.75, radius * 0.95,
                      0);
        heart.cubicTo(radius * 1.05, radius * 0.75, radius * 0.2, radius * 0.55, 0, 0);
        QLinearGradient fill(0, 0, radius, 0);
        fill.setColorAt(0, kLeafDark);
        fill.setColorAt(1, kLeaf);
        // The outline scales with the leaf but never drops below one pixel: radius 30 gives about
        // 1.7, while the 16 pixel icon's radius of 4.8 gives 1.
        p.setPen(QPen(kLeafDark, qMax(1.0, radius / 18)));
        p.setBrush(fill);
        p.drawPath(heart);
        p.restore();
    }
}

void DrawRidges(QPainter& p, const QRectF& area) {
    const qreal w = area.width();
    const qreal h = area.height();
    QPainterPath far;
    far.moveTo(area.left(), area.bottom());
    // Heights are fractions of the area. For the welcome picture, top 110 and height 100, the far
    // ridge starts at y 165 and the near one at 190. The near ridge is painted second so that it
    // overlaps the far one.
    far.lineTo(area.left(), area.top() + h * 0.55);
    far.cubicTo(area.left() + w * 0.3, area.top() + h * 0.2, area.left() + w * 0.55,
                area.top() + h * 0.6, area.right(), area.top() + h * 0.35);
    far.lineTo(area.right(), area.bottom());
    // Applies to both ridges and is not undone, so whatever is drawn next has to set its own pen.
    p.setPen(Qt::NoPen);
    p.setBrush(kRidgeFar);
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(area.left(), area.bottom());
    near.lineTo(area.left(), area.top() + h * 0.8);
    near.cubicTo(area.left() + w * 0.4, area.top() + h * 0.45, area.left() + w * 0.7,
                 area.top() + h * 0.9, area.right(), area.top() + h * 0.65);
    near.lineTo(area.right(), area.bottom());
    p.setBrush(kRidgeNear);
    p.drawPath(near);
}

void Background(QPainter& p, const QRectF& r) {
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, kSky);
    sky.setColorAt(0.65, kMist);
    sky.setColorAt(1, kMist.lighter(110));
    p.fillRect(r, sky);
}

// A server rack with a transfer arrow, the FTP server's sign.
void DrawServer(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(0x20, 0x30, 0x38), 1.5));
    p.setBrush(QColor(0xee, 0xf4, 0xf2));
    p.drawRoundedRect(r, 4, 4);
    const qreal slot = r.height() / 3;
    for (int i = 0; i < 3; ++i) {
        // With a height of 66 each slot is 22 high, and the 4 pixel margins leave a unit of 14.
        const QRectF unit(r.left() + 5, r.top() + i * slot + 4, r.width() - 10, slot - 8);
        p.setBrush(QColor(0x3b, 0x4a, 0x52));
        p.drawRoundedRect(unit, 2, 2);
        p.setBrush(i == 1 ? QColor(0xff, 0xc8, 0x3d) : QColor(0x6c, 0xe0, 0x7a));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(unit.right() - 6, unit.center().y()), 2.5, 2.5);
        // The lamp was drawn without an outline; the next unit needs the pen back.
        p.setPen(QPen(QColor(0x20, 0x30, 0x38), 1.5));
    }
}

QImage WelcomePicture() {
    QImage image(150, 210, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = image.rect();
    Background(p, r);
    DrawRidges(p, QRectF(0, 110, 150, 100));
    DrawServer(p, QRectF(78, 120, 46, 66));
    DrawSorrel(p, QPointF(48, 62), 30);
    // The stem goes on after the leaf and starts at its centre, so moving the leaf means moving
    // this point too.
    p.setPen(QPen(kLeafDark, 3));
    p.drawLine(QPointF(48, 62), QPointF(56, 150));
    p.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A pixel size keeps the lettering independent of the screen's resolution. Qt substitutes
    // another font if this one is not installed, which would change the picture.
    font.setPixelSize(17);
    p.setFont(font);
    p.drawText(QRectF(0, 6, 150, 24), Qt::AlignHCenter, QStringLiteral("SORREL FTPD"));
    return image;
}

QImage PageStrip() {
    QImage image(110, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = image.rect();
    Background(p, r);
    DrawRidges(p, QRectF(0, 200, 110, 120));
    DrawSorrel(p, QPointF(55, 70), 26);
    p.setPen(QPen(kLeafDark, 3));
    p.drawLine(QPointF(55, 70), QPointF(60, 150));
    DrawServer(p, QRectF(32, 236, 46, 62));
    return image;
}

QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the rounded square leaves the corners unpainted, so
    // they must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is a fraction of the size: the leaf radius is 4.8 at 16 pixels and 19.2 at
    // 64.
    const qreal s = size;
    QRadialGradient fill(QPointF(s * 0.35, s * 0.3), s * 0.9);
    fill.setColorAt(0, kMist);
    fill.setColorAt(1, kSky);
    p.setPen(QPen(kSky.darker(150), qMax(1.0, s / 32)));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    DrawSorrel(p, QPointF(s * 0.5, s * 0.52), s * 0.3);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Created before the argument check because it removes the options Qt itself understands from
    // argc and argv. Drawing text also needs it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ftpdwizard-artwork RESOURCE-DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = WelcomePicture().save(out.filePath(QStringLiteral("bitmap149.png")));
    // The save stands to the left of && so that it still runs after an earlier failure; one bad
    // file does not stop the others, but the exit code becomes 1.
    ok = PageStrip().save(out.filePath(QStringLiteral("bitmap139.png"))) && ok;
    for (const int size : {16, 32, 48, 64})
        ok = Icon(size).save(out.filePath(QStringLiteral("icon128_%1.png").arg(size))) && ok;
    return ok ? 0 : 1;
}
