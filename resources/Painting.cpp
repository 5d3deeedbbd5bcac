#include "resources/Painting.h"

#include <QStringList>

namespace resources::painting {

QFont PixelFont(int px, bool bold) {
    QFont font;
    // Latin and Cyrillic from the first; the second only fills gaps.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(px);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QImage Canvas(QSize size, QColor fill) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

} // namespace resources::painting
