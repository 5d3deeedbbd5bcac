// How one console line is drawn on a grid of fixed-pitch cells: which
// characters stand for the bytes that have no glyph, how wide each character
// is, and where the line wraps. Pure functions, any thread.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace console {

// The line's text as stored (UTF-8; a sequence that is not valid UTF-8
// becomes U+FFFD, one per bad byte run, as QString decodes it).
QString Decode(std::string_view bytes);

// The text as drawn: every C0 control byte and DEL as its control picture
// (U+2400..U+2421), one character for one, so indexes stay the same.
QString Visible(const QString& text);

// Whether a character is drawn as a mark (a control picture or U+FFFD).
bool IsMark(QChar c);

// The bytes as two hex digits each, space separated.
QString Hex(std::string_view bytes);

// Cells a character takes: 2 for wide East Asian characters (and a high
// surrogate, which stands for a supplementary character), 0 for a low
// surrogate, else 1.
int Cells(QChar c);

// Where each row of text starts when rows are `columns` cells wide: always
// at least {0}; a wide character that would straddle the edge starts the
// next row.
std::vector<int> RowStarts(const QString& text, int columns);

} // namespace console
