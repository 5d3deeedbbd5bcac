// The program's notice picture. The upper 89 rows (drive, name, version) are
// all the About box shows, and it writes its own labels from x 104, y 80, so
// that strip is left white; the disclaimer lies below row 89.
#include "resources/Painting.h"
#include "resources/Pictures.h"
#include "version/Version.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextDocument>

namespace resources {

namespace {

using painting::PixelFont;

// kInk and kWarning repeat the colours written into the disclaimer's HTML (#1b2a3a, #b31b1b);
// changing a constant here does not recolour that text.
const QColor kInk(0x1b, 0x2a, 0x3a);
const QColor kAccent(0x1f, 0x5f, 0xa8);
const QColor kWarning(0xb3, 0x1b, 0x1b);

void PaintScrew(QPainter& p, QPointF at) {
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 1));
    p.setBrush(QColor(0xb8, 0xbe, 0xc5));
    p.drawEllipse(at, 2.6, 2.6);
    p.drawLine(at - QPointF(1.6, 0), at + QPointF(1.6, 0));
}

// A 3.5-inch drive seen from above, lying on its long side.
void PaintDrive(QPainter& p) {
    // These coordinates are before Paint's 3-pixel shift to the left, so the body covers x 3 to 95
    // and y 10 to 76. That keeps it clear of the title at x 103 and above row 89.
    const QRectF body(6, 10, 92, 66);
    QLinearGradient metal(body.topLeft(), body.bottomRight());
    metal.setColorAt(0, QColor(0xee, 0xf1, 0xf4));
    metal.setColorAt(1, QColor(0x9d, 0xa6, 0xb0));
    p.setPen(QPen(QColor(0x3c, 0x44, 0x4e), 1.5));
    p.setBrush(metal);
    p.drawRoundedRect(body, 5, 5);

    // Connector edge on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2d, 0x33, 0x3a));
    p.drawRect(QRectF(93, 24, 4, 38));

    const QPointF centre(40, 43);
    // The gradient's focus lies up and to the left of the centre, so the platter is brightest at
    // its upper left. The disc is drawn with radius 28, inside the gradient's 30.
    QRadialGradient disc(centre, 30, QPointF(30, 33));
    disc.setColorAt(0, QColor(0xff, 0xff, 0xff));
    disc.setColorAt(0.6, QColor(0xc3, 0xcd, 0xd9));
    disc.setColorAt(1, QColor(0x7a, 0x8a, 0x9e));
    p.setPen(QPen(QColor(0x4a, 0x55, 0x62), 1));
    p.setBrush(disc);
    p.drawEllipse(centre, 28, 28);
    p.setPen(QPen(QColor(0x70, 0x80, 0x94, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 20, 20);
    p.drawEllipse(centre, 13, 13);
    p.setPen(QPen(QColor(0x4a, 0x55, 0x62), 1));
    p.setBrush(QColor(0xd5, 0xdb, 0xe2));
    p.drawEllipse(centre, 6.5, 6.5);
    p.drawEllipse(centre, 2, 2);

    // Head arm from its pivot near the corner out over the platter.
    const QPointF pivot(82, 62);
    // The arm is drawn after the platter so it lies over it; the pivot disc and the head block
    // follow so they cover the arm's two ends.
    QPainterPath arm;
    arm.moveTo(pivot + QPointF(-3, -5));
    arm.lineTo(QPointF(49, 38));
    arm.lineTo(QPointF(47, 42));
    arm.lineTo(pivot + QPointF(3, 4));
    arm.closeSubpath();
    p.setPen(QPen(QColor(0x2b, 0x31, 0x38), 1));
    p.setBrush(QColor(0x5d, 0x67, 0x72));
    p.drawPath(arm);
    p.setBrush(QColor(0xd9, 0x8c, 0x1f));
    p.drawEllipse(pivot, 6, 6);
    p.setBrush(QColor(0x2b, 0x31, 0x38));
    p.drawRect(QRectF(45.5, 37.5, 4, 4));

    for (const QPointF at : {QPointF(11, 15), QPointF(93, 15), QPointF(11, 71), QPointF(68, 71)})
        PaintScrew(p, at);
}

void PaintTitle(QPainter& p) {
    const QFont name = PixelFont(40, true);
    p.setFont(name);
    p.setPen(kInk);
    const QString title = QStringLiteral("Vornik");
    p.drawText(QPointF(103, 46), title);
    // The version goes 12 pixels after the name's measured width, on the same baseline, so it
    // follows the name whatever width the font gives it.
    const qreal nameWidth = QFontMetricsF(name).horizontalAdvance(title);

    p.setFont(PixelFont(18, true));
    p.setPen(kAccent);
    p.drawText(QPointF(103 + nameWidth + 12, 46), QStringLiteral(VORNIK_VERSION));

    p.setFont(PixelFont(13));
    p.setPen(QColor(0x4a, 0x55, 0x60));
    // A baseline at 68 with 13-pixel text keeps the subtitle inside the upper 89 rows that the
    // About box shows.
    p.drawText(QPointF(105, 68),
               QStringLiteral("Терминал диагностического порта жёстких дисков ATA"));
}

void PaintWarningSign(QPainter& p, QRectF box) {
    QPainterPath sign;
    sign.moveTo(box.center().x(), box.top());
    sign.lineTo(box.right(), box.bottom());
    sign.lineTo(box.left(), box.bottom());
    sign.closeSubpath();
    p.setPen(QPen(kWarning, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xd8, 0x3a));
    p.drawPath(sign);
    p.setFont(PixelFont(24, true));
    p.setPen(QColor(0x20, 0x20, 0x20));
    // The text box moves 8 pixels down so the mark sits in the wider lower part of the triangle,
    // away from its apex at y 112.
    p.drawText(box.adjusted(0, 8, 0, 2), Qt::AlignCenter, QStringLiteral("!"));
}

void PaintDisclaimer(QPainter& p) {
    const QRectF band(0, 92, 576, 79);
    p.fillRect(band, QColor(0xff, 0xf7, 0xdc));
    // Drawn after the band, the 2-pixel stripe covers rows 91 and 92, so the band's first row lies
    // under it.
    p.fillRect(QRectF(0, 91, 576, 2), kAccent);
    PaintWarningSign(p, QRectF(12, 112, 40, 36));

    QTextDocument text;
    text.setDocumentMargin(0);
    text.setDefaultFont(PixelFont(12));
    // 500 pixels starting at x 64 end at 564, inside the 576-pixel width.
    text.setTextWidth(500);
    text.setHtml(QStringLiteral(
        "<div style='color:#1b2a3a; line-height:110%'>"
        "<b style='color:#b31b1b'>ВНИМАНИЕ!</b> Не все операции программы безопасны для "
        "накопителя и данных на нём: ошибочная команда может вывести накопитель из строя или "
        "уничтожить информацию. Программа предоставляется «как есть», без каких-либо "
        "гарантий. Автор не несёт ответственности за любой ущерб или потерю данных, "
        "вызванные её использованием.</div>"));
    // Centres the laid-out text in the band: for text 55 pixels high, top is 92 + (79 − 55) / 2 =
    // 104.
    const qreal top = band.top() + (band.height() - text.size().height()) / 2;
    p.save();
    // drawContents paints from the painter's origin, so the translation places it; save and
    // restore keep the shift from outlasting this function.
    p.translate(64, top);
    text.drawContents(&p);
    p.restore();
}

QImage Paint() {
    QImage image = painting::Canvas({576, 171}, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.save();
    // Only the drive is shifted; the title and the disclaimer are drawn in unshifted coordinates.
    p.translate(-3, 0);
    PaintDrive(p);
    p.restore();
    PaintTitle(p);
    PaintDisclaimer(p);
    return image;
}

} // namespace

QImage NoticePicture() {
    // Painted once, on the first call; later calls return the same picture.
    static const QImage picture = Paint();
    return picture;
}

} // namespace resources
