/*
 * Lets the operator pick one of four physical heads with radio buttons. OK maps the checked button
 * to a commands::HeadButton and, only while LineOpen() holds, sends commands::headSelection
 * through SendToDrive. Cancel ends the dialog as Rejected, and SetOkCancel ties both buttons to
 * their handlers.
 */
#include "windows/TGolovka.h"

#include "commands/SetupCommands.h"
#include "windows/base/PlacedControls.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

vcl::FormSlot<TGolovka> Golovka;

TGolovka::TGolovka(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("Golovka"));
    setWindowTitle(tr("物理磁头的选择"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 265, 81);

    //: A physical read/write head of the drive, by its number.
    RadioButton1 = vcl::NewRadioButton(this, "RadioButton1", tr("№1 磁头"), QRect(24, 20, 110, 22));
    // Captions number down the columns (left №1, №2; right №3, №4) while the fields number across
    // the rows, so caption and field number differ for the two middle buttons.
    RadioButton2 =
        vcl::NewRadioButton(this, "RadioButton2", tr("№3 磁头"), QRect(148, 20, 110, 22));
    RadioButton3 = vcl::NewRadioButton(this, "RadioButton3", tr("№2 磁头"), QRect(24, 54, 110, 22));
    RadioButton4 =
        vcl::NewRadioButton(this, "RadioButton4", tr("№4 磁头"), QRect(148, 54, 110, 22));
    RadioButton1->setChecked(true);

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(62, 100, 100, 27));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("取消"), QRect(173, 100, 100, 27));

    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(281, 137);
}

void TGolovka::OKBtnClick() {
    // The start value stands when no button is checked, so the first button's head is sent then.
    commands::HeadButton head = commands::HeadButton::RadioButton1;
    if (RadioButton1->isChecked()) {
        head = commands::HeadButton::RadioButton1;
    } else if (RadioButton2->isChecked()) {
        head = commands::HeadButton::RadioButton2;
    } else if (RadioButton3->isChecked()) {
        head = commands::HeadButton::RadioButton3;
    } else if (RadioButton4->isChecked()) {
        head = commands::HeadButton::RadioButton4;
    }
    // With the line closed nothing is sent.
    if (LineOpen()) {
        SendToDrive(commands::headSelection(head));
    }
}

void TGolovka::CancelBtnClick() {
    done(QDialog::Rejected);
}
