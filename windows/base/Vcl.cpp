#include "windows/base/Vcl.h"

#include "serial/EComPort.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>

namespace vcl {
namespace {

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

} // namespace

QString TranslatedError(const QString& text) {
    for (const char* fixed : kFixedErrors) {
        const QString source = QString::fromUtf8(fixed);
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
    QMessageBox box(QMessageBox::Critical, kTitle, TranslatedError(text) + QLatin1Char('.'),
                    QMessageBox::Ok);
    Run(box);
}

void ShowException(const std::exception& e) {
    ShowErrorText(QString::fromUtf8(e.what()));
}

void ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::NoButton);
    box.addButton(QCoreApplication::translate("vcl", "确定"), QMessageBox::AcceptRole);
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
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace vcl
