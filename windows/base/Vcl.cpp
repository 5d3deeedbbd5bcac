#include "windows/base/Vcl.h"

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

} // namespace

void SetBoxRunner(BoxRunner runner) {
    Runner() = std::move(runner);
}

void ShowErrorText(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kTitle, text + QLatin1Char('.'), QMessageBox::Ok);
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
