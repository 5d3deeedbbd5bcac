/*
 * Shows the notice picture on a frameless white dialog and closes it by timer: the timer starts at
 * construction, ticks every 5000 ms, and a tick while the window is visible ends it as Accepted.
 */
#include "windows/TForm17.h"

#include "resources/Pictures.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

vcl::FormSlot<TForm17> Form17;

TForm17::TForm17(QWidget* parent) : vcl::ModalForm(BorderIcons::None, parent) {
    setObjectName(QStringLiteral("Form17"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = QPixmap::fromImage(resources::NoticePicture());
    Image1->setPixmap(picture);
    Image1->setGeometry(8, 0, picture.width(), picture.height());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    SetClientSize(596, 174);
}

// Ticks keep coming while the window is hidden; the visibility check makes them do nothing then.
void TForm17::Timer1Timer() {
    if (isVisible()) {
        done(QDialog::Accepted);
    }
}
