/*
 * Turns a console line's stored bytes into what a fixed-pitch grid draws: decoded text, control
 * bytes as one-character pictures, hex dumps, cell widths and wrap points. Visible keeps every
 * index, so RowStarts can sum Cells over the drawn text and its row starts still hold for the
 * stored text.
 */
#include "console/LineText.h"

#include <algorithm>

namespace console {

QString Decode(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString Visible(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20) {
            // Each control code maps to its picture at a fixed offset, for example a line feed
            // 0x0A becomes U+240A, so the string's length never changes.
            c = QChar(char16_t(0x2400 + u));
        } else if (u == 0x7f) {
            c = QChar(char16_t(0x2421));
        }
    }
    return shown;
}

bool IsMark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2400 && u <= 0x2421) || u == 0xfffd;
}

QString Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString hex;
    // Two digits and one separator per byte; the bytes 0x0A 0xFF give "0A FF".
    hex.reserve(qsizetype(bytes.size() * 3));
    for (const char byte : bytes) {
        if (!hex.isEmpty()) {
            hex += QLatin1Char(' ');
        }
        const auto b = static_cast<unsigned char>(byte);
        hex += QLatin1Char(digits[b >> 4]);
        hex += QLatin1Char(digits[b & 15]);
    }
    return hex;
}

int Cells(QChar c) {
    const char16_t u = c.unicode();
    if (c.isLowSurrogate()) {
        return 0;
    }
    if (c.isHighSurrogate()) {
        return 2;
    }
    const bool wide = (u >= 0x1100 && u <= 0x115f) || (u >= 0x2e80 && u <= 0x303e) ||
                      (u >= 0x3041 && u <= 0x33ff) || (u >= 0x3400 && u <= 0x4dbf) ||
                      (u >= 0x4e00 && u <= 0x9fff) || (u >= 0xa000 && u <= 0xa4cf) ||
                      (u >= 0xac00 && u <= 0xd7a3) || (u >= 0xf900 && u <= 0xfaff) ||
                      (u >= 0xfe30 && u <= 0xfe4f) || (u >= 0xff00 && u <= 0xff60) ||
                      (u >= 0xffe0 && u <= 0xffe6);
    return wide ? 2 : 1;
}

std::vector<int> RowStarts(const QString& text, int columns) {
    std::vector<int> starts{0};
    // With at least two columns, a two-cell character always fits an empty row. A low surrogate
    // takes no cells, so it never starts a row and a pair stays together.
    columns = std::max(columns, 2);
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int cells = Cells(text[i]);
        if (used + cells > columns) {
            // With 4 columns, "ab" and two wide characters fill 1, 2 and then 4 cells. The second
            // wide one would need 6, so a row starts at index 3.
            starts.push_back(i);
            used = 0;
        }
        used += cells;
    }
    return starts;
}

} // namespace console
