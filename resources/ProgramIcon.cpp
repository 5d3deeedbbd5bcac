// The program's icon: a drive seen from above, its platter and head arm,
// with a small terminal prompt in the corner. It is painted at whatever size
// is asked for, so every size is sharp; the smallest sizes leave out detail
// that would only blur.
#include "resources/Pictures.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace resources {

namespace {

// Everything is drawn on a 256-unit square; the painter scales it.
constexpr qreal kUnits = 256;

void PaintBody(QPainter& p, bool detailed) {
    QLinearGradient metal(0, 0, kUnits, kUnits);
    metal.setColorAt(0, QColor(0xe4, 0xe8, 0xec));
    metal.setColorAt(1, QColor(0x9a, 0xa3, 0xad));
    // Pen widths are in the 256-unit space. At 16 pixels the scale is 1/16, so the small form's
    // 16-unit pen still draws about one pixel, where 8 units would give half a pixel.
    p.setPen(QPen(QColor(0x3a, 0x42, 0x4c), detailed ? 8 : 16));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(36, 8, 184, 240), 18, 18);
}

void PaintPlatter(QPainter& p, bool detailed) {
    const QPointF centre(128, 104);
    QRadialGradient disc(centre, 80, QPointF(100, 80));
    disc.setColorAt(0, QColor(0xfa, 0xfc, 0xff));
    disc.setColorAt(1, QColor(0x7d, 0x8f, 0xa6));
    p.setPen(QPen(QColor(0x3a, 0x42, 0x4c), detailed ? 4 : 10));
    p.setBrush(disc);
    p.drawEllipse(centre, 78, 78);
    // The two inner rings are drawn only in the detailed form, from 32 pixels up.
    if (detailed) {
        p.setPen(QPen(QColor(0x60, 0x70, 0x84, 120), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 58, 58);
        p.drawEllipse(centre, 40, 40);
    }
    p.setPen(QPen(QColor(0x3a, 0x42, 0x4c), 4));
    p.setBrush(QColor(0xc9, 0xd0, 0xd8));
    // The hub grows from 18 to 24 units in the small form so it stays visible.
    p.drawEllipse(centre, detailed ? 18 : 24, detailed ? 18 : 24);
}

void PaintArm(QPainter& p, bool detailed) {
    const QPointF pivot(190, 210);
    const QPointF head(132, 134);
    p.setPen(QPen(QColor(0x2b, 0x31, 0x38), detailed ? 14 : 22, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, head);
    p.setPen(QPen(QColor(0x2b, 0x31, 0x38), 4));
    p.setBrush(QColor(0xd9, 0x8c, 0x1f));
    // Drawn after the line so the pivot disc covers the arm's rounded end.
    p.drawEllipse(pivot, detailed ? 16 : 20, detailed ? 16 : 20);
}

void PaintPrompt(QPainter& p) {
    // The badge reaches left past the body, which starts at x 36, and covers the drive's lower
    // left corner.
    const QRectF badge(8, 150, 120, 96);
    p.setPen(QPen(QColor(0x10, 0x14, 0x18), 6));
    p.setBrush(QColor(0x1d, 0x23, 0x2a));
    p.drawRoundedRect(badge, 14, 14);
    QPainterPath chevron;
    chevron.moveTo(30, 176);
    chevron.lineTo(58, 198);
    chevron.lineTo(30, 220);
    p.setPen(QPen(QColor(0x4c, 0xe0, 0x5a), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);
    p.drawLine(QPointF(70, 222), QPointF(104, 222));
}

void PaintIcon(QPainter& p, const QRect& rect) {
    // Detail appears from 32 pixels and the prompt from 24, so a 16-pixel icon is only body,
    // platter and arm.
    const bool detailed = rect.width() >= 32;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    // Each axis is scaled separately, so a non-square rect stretches the drawing; pixmap always
    // passes a square, while paint passes the rect as given.
    p.scale(rect.width() / kUnits, rect.height() / kUnits);
    PaintBody(p, detailed);
    PaintPlatter(p, detailed);
    PaintArm(p, detailed);
    if (rect.width() >= 24)
        PaintPrompt(p);
    p.restore();
}

class IconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        PaintIcon(*painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Takes the largest centred square that fits, at least 1 pixel: for 48 x 32 the side is
        // 32, placed at (8, 0), and the rest stays transparent.
        const int side = qMax(1, qMin(size.width(), size.height()));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        PaintIcon(p, QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
        // The painter must end before the image is converted.
        p.end();
        return QPixmap::fromImage(image);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    }

    // The engine holds no state, so a fresh one is a full copy.
    QIconEngine* clone() const override { return new IconEngine; }
    QString key() const override { return QStringLiteral("vornik"); }
};

} // namespace

QIcon ProgramIcon() {
    // QIcon takes ownership of the engine.
    return QIcon(new IconEngine);
}

} // namespace resources
