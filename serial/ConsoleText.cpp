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
            break;
        case '\n':
            if (!afterCr_) {
                shown.append(QLatin1Char('\n'));
            }
            afterCr_ = false;
            break;
        default:
            shown.append(c);
            afterCr_ = false;
        }
    }
    return shown;
}

} // namespace serial
