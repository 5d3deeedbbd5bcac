#include "serial/ConsoleText.h"

namespace serial {

ConsoleText::ConsoleText() : decoder_(QStringDecoder::System) {}

QString ConsoleText::Feed(std::string_view bytes) {
    received_.append(bytes);
    const QString decoded = decoder_(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    QString shown;
    shown.reserve(decoded.size());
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
    return shown;
}

} // namespace serial
