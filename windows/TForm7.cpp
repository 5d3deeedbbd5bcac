/*
 * Shows the adapter schematic at its own size on a white dialog with no border icons; a flat "关闭"
 * tool button, its click run through vcl::Guard, ends the dialog as Rejected.
 */
#include "windows/TForm7.h"

#include "resources/Pictures.h"
#include "windows/base/Vcl.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>

vcl::FormSlot<TForm7> Form7;

TForm7::TForm7(QWidget* parent) : vcl::ModalForm(BorderIcons::None, parent) {
    setObjectName(QStringLiteral("Form7"));
    //: Window title: wiring diagram of the serial adapter between the PC and the drive.
    setWindowTitle(tr("终端原理图"));
    setWindowIcon(resources::ProgramIcon());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    const QPixmap schematic = QPixmap::fromImage(resources::SchematicPicture());
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(schematic);
    Image1->setGeometry(0, 0, schematic.width(), schematic.height());

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(tr("关闭"));
    SpeedButton1->setAutoRaise(true);
    // The button spans x 512 to 583 and y 320 to 342, inside the 587 by 345 client area set below.
    SpeedButton1->setGeometry(512, 320, 71, 22);
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton1Click(); }); });

    SetClientSize(587, 345);
}

// Rejected is the only result this window's own code sets.
void TForm7::SpeedButton1Click() {
    done(QDialog::Rejected);
}
