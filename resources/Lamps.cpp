// The modem line lamps: a small rectangular indicator with a dark bezel and
// a lit (green) or dark (grey) glass, filling the whole 16 x 10 picture so it
// sits on any status bar colour.
#include "resources/Painting.h"
#include "resources/Pictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace resources {

namespace {

struct Glass {
    QColor top, bottom, bezel;
};

QImage PaintLamp(const Glass& glass) {
    QImage image = painting::Canvas({16, 10}, glass.bezel);
    QPainter p(&image);
    QLinearGradient fill(0, 1, 0, 9);
    fill.setColorAt(0, glass.top);
    fill.setColorAt(1, glass.bottom);
    p.fillRect(1, 1, 14, 8, fill);
    // A soft highlight along the top of the glass.
    p.fillRect(2, 2, 12, 1, QColor(255, 255, 255, 110));
    return image;
}

} // namespace

QImage LampPicture(bool on) {
    static const QImage lit =
        PaintLamp({QColor(0x8c, 0xf5, 0x7a), QColor(0x1c, 0xa8, 0x2a), QColor(0x10, 0x50, 0x16)});
    static const QImage dark =
        PaintLamp({QColor(0xd2, 0xd2, 0xd2), QColor(0x8e, 0x8e, 0x8e), QColor(0x5a, 0x5a, 0x5a)});
    return on ? lit : dark;
}

} // namespace resources
