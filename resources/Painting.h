// Small helpers shared by the picture painters, so every picture uses the
// same fonts and starts from the same kind of canvas.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>

namespace resources::painting {

// A font of exactly px pixels, independent of the screen's resolution, so a
// picture comes out the same on every machine that has the fonts.
QFont PixelFont(int px, bool bold = false);

// An opaque 24-bit canvas of the given size, filled with the colour.
QImage Canvas(QSize size, QColor fill);

} // namespace resources::painting
