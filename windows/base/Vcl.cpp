/*
 * Shows error and message boxes through one replaceable runner, and turns the error texts from
 * lower layers into their translations. TranslatedError first tries the patterns with
 * placeholders, each rebuilt by FromPattern into an anchored expression. It then tries the fixed
 * texts as prefixes, and otherwise returns the text as it is. ShowErrorText and ShowException feed
 * it, and every box goes through Run, which uses the installed runner or exec. ToBytes encodes
 * with the system codec.
 */
#include "windows/base/Vcl.h"

#include "serial/EComPort.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringEncoder>

namespace vcl {
namespace {

// A function-local static, so the runner exists on first use whatever the order of static
// initialisation.
BoxRunner& Runner() {
    static BoxRunner runner;
    return runner;
}

void Run(QMessageBox& box) {
    if (Runner()) {
        Runner()(box);
    } else {
        box.exec();
    }
}

// The fixed error texts the lower rooms hand up, as the translations know
// them; the Russian texts are the source texts.
const char* const kFixedErrors[] = {
    QT_TRANSLATE_NOOP("Errors", "Попытка открыть несуществующий COM-порт"),
    QT_TRANSLATE_NOOP("Errors", "Порт занят другой программой"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка функции SetupComm"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка функции SetCommState"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка функции SetCommTimeouts"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка записи в порт"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка функции GetCommModemStatus"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка функции EscapeCommFunction"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка функции PurgeComm"),
    QT_TRANSLATE_NOOP("Errors", "Нельзя менять свойство, пока порт открыт"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка обращения к системному реестру"),
    QT_TRANSLATE_NOOP("Errors", "Ошибка чтения из порта"),
    QT_TRANSLATE_NOOP("Errors", "正在下载，请等待传输结束"),
    QT_TRANSLATE_NOOP("Errors", "Unknown error"),
};

// The port's texts that name a device or a reason: %1, %2 stand for them.
const char* const kErrorPatterns[] = {
    QT_TRANSLATE_NOOP("Errors", "Устройство %1 отключено, связь через порт потеряна"),
    QT_TRANSLATE_NOOP("Errors",
                      "Нет доступа к устройству %1: у пользователя нет прав на последовательные "
                      "порты. Добавьте пользователя в группу dialout (sudo usermod -aG dialout "
                      "$USER) и войдите в систему заново"),
    QT_TRANSLATE_NOOP("Errors", "Обслуживание порта %1 прекращено из-за ошибки: %2"),
    QT_TRANSLATE_NOOP("Errors",
                      "Порт не открыт: за %1 мс не удалось проверить, не держит ли его другая "
                      "программа (просмотр %2 не закончился; возможно, не отвечает сетевая папка). "
                      "Попробуйте подключиться позже"),
};

// The pattern's translation with the parts text put in for %1, %2; empty
// when text is not of that pattern.
QString FromPattern(const QString& text, const char* pattern) {
    static const QRegularExpression placeholder(QStringLiteral("%[12]"));
    const QString source = QString::fromUtf8(pattern);
    QString expression = QStringLiteral("^");
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch at = it.next();
        // Each literal piece is escaped and each placeholder becomes a greedy capture: a pattern
        // "A %1 B %2" becomes ^A (.+) B (.+)$, with its literal parts escaped, and must match the
        // whole text.
        expression += QRegularExpression::escape(source.mid(from, at.capturedStart() - from)) +
                      QStringLiteral("(.+)");
        from = at.capturedEnd();
    }
    expression += QRegularExpression::escape(source.mid(from)) + QStringLiteral("$");
    const QRegularExpressionMatch match =
        QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption).match(text);
    if (!match.hasMatch()) {
        return {};
    }
    // One pass: a device named "%2" stays as it is.
    const QString shown = QCoreApplication::translate("Errors", pattern);
    // A pattern with one placeholder fills %1 only; with two, both are filled in the same arg
    // call.
    return match.lastCapturedIndex() == 1 ? shown.arg(match.captured(1))
                                          : shown.arg(match.captured(1), match.captured(2));
}

} // namespace

QString TranslatedError(const QString& text) {
    // The first matching pattern wins; a text matching none falls through to the fixed-text
    // prefixes.
    for (const char* pattern : kErrorPatterns) {
        const QString shown = FromPattern(text, pattern);
        if (!shown.isEmpty()) {
            return shown;
        }
    }
    for (const char* fixed : kFixedErrors) {
        const QString source = QString::fromUtf8(fixed);
        // Prefix match: the translation replaces only the fixed part and keeps whatever was
        // appended, so a fixed text followed by ": 5" becomes its translation followed by ": 5".
        if (text.startsWith(source)) {
            return QCoreApplication::translate("Errors", fixed) + text.mid(source.size());
        }
    }
    return text;
}

void SetBoxRunner(BoxRunner runner) {
    Runner() = std::move(runner);
}

void ShowErrorText(const QString& text) {
    // The full stop is added after translating, outside the translated text.
    QMessageBox box(QMessageBox::Critical, kTitle, TranslatedError(text) + QLatin1Char('.'),
                    QMessageBox::Ok);
    Run(box);
}

void ShowException(const std::exception& e) {
    ShowErrorText(QString::fromUtf8(e.what()));
}

void ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::NoButton);
    // A custom AcceptRole button replaces the standard OK, so its caption comes from the vcl
    // translation context.
    box.addButton(QCoreApplication::translate("vcl", "确定"), QMessageBox::AcceptRole);
    // adjustSize runs first, so frameGeometry holds the box's real size before it is centred.
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    Run(box);
}

std::string ToBytes(const QString& text) {
    QStringEncoder encode(QStringEncoder::System);
    // The byte count comes from the encoded array, not from the text's length; in a multibyte
    // locale, one character can give several bytes.
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace vcl
