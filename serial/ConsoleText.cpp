#include "serial/ConsoleText.h"

#include <algorithm>

namespace serial {

ConsoleText::ConsoleText() : decoder_(QStringDecoder::System) {}

QString ConsoleText::Feed(std::string_view bytes, const std::vector<std::size_t>& addedLf) {
    QString shown;
    shown.reserve(qsizetype(bytes.size()));
    std::size_t from = 0;
    // An added LF always follows a CR, which no encoding of ours continues,
    // so decoding around it in pieces changes nothing.
    for (std::size_t lf : addedLf) {
        const std::string_view piece = bytes.substr(from, lf - from);
        Map(decoder_(QByteArrayView(piece.data(), qsizetype(piece.size()))), shown);
        from = lf + 1;
    }
    const std::string_view rest = bytes.substr(std::min(from, bytes.size()));
    Map(decoder_(QByteArrayView(rest.data(), qsizetype(rest.size()))), shown);
    return shown;
}

void ConsoleText::Skip(bool endedWithCr) {
    decoder_.resetState();
    afterCr_ = endedWithCr;
    column_ = 0;
}

void ConsoleText::Map(const QString& decoded, QString& shown) {
    for (const QChar c : decoded) {
        switch (c.unicode()) {
        case 0:
            break; // not shown; it does not part a CR LF pair either
        case '\r':
            shown.append(QLatin1Char('\n'));
            afterCr_ = true;
            column_ = 0;
            break;
        case '\n':
            if (!afterCr_) {
                shown.append(QLatin1Char('\n'));
            }
            afterCr_ = false;
            column_ = 0;
            break;
        default:
            // Never between the two halves of a surrogate pair.
            if (column_ >= kLongestLine && !c.isLowSurrogate()) {
                shown.append(QLatin1Char('\n'));
                column_ = 0;
            }
            shown.append(c);
            afterCr_ = false;
            ++column_;
        }
    }
}

std::size_t LineCounter::Count(std::string_view bytes) {
    std::size_t lines = 0;
    Take(bytes, bytes.size() + 1, lines);
    return lines;
}

std::size_t LineCounter::Take(std::string_view bytes, std::size_t lines, std::size_t& counted) {
    constexpr std::size_t kRun = 4 * ConsoleText::kLongestLine;
    counted = 0;
    std::size_t used = 0;
    while (used < bytes.size() && counted < lines) {
        const char c = bytes[used++];
        if (c == '\r' || (c == '\n' && !afterCr_)) {
            ++counted;
            run_ = 0;
        } else if (c != '\n' && c != '\0' && ++run_ == kRun) {
            ++counted;
            run_ = 0;
        }
        if (c != '\0') {
            afterCr_ = c == '\r';
        }
    }
    return used;
}

} // namespace serial
