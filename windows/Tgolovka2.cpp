#include "windows/Tgolovka2.h"

#include "commands/SetupCommands.h"
#include "windows/base/PlacedControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

vcl::FormSlot<Tgolovka2> golovka2;

Tgolovka2::Tgolovka2(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("golovka2"));
    setWindowTitle(tr("定位磁头"));

    //: First line of the prompt; the next line ends it.
    Label1 = vcl::NewLabel(this, "Label1", tr("选择磁头和进入的磁道号"), QPoint(16, 10));
    //: Ends the prompt of the line above: the track the head is to be placed on.
    Label2 = vcl::NewLabel(this, "Label2", tr("它应置于"), QPoint(16, 32));

    //: A read/write head (its number).
    Label3 = vcl::NewLabel(this, "Label3", tr("磁头"), QPoint(16, 62));
    ComboBox1 = vcl::NewComboBox(this, "ComboBox1", QRect(16, 84, 97, 24));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({"1", "2", "3", "4"});
    ComboBox1->setEditText(QStringLiteral("1"));

    //: A track (cylinder position) of the platter.
    Label4 = vcl::NewLabel(this, "Label4", tr("磁道"), QPoint(128, 62));
    Edit1 = vcl::NewEdit(this, "Edit1", QStringLiteral("0"), QRect(128, 84, 121, 24));

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(38, 124, 100, 27));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("取消"), QRect(149, 124, 100, 27));

    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(265, 163);
}

void Tgolovka2::OKBtnClick() {
    const std::string head = vcl::ToBytes(ComboBox1->currentText());
    const std::string track = vcl::ToBytes(Edit1->text());
    if (LineOpen()) {
        SendToDrive(commands::headPosition({head, track}));
    }
}

void Tgolovka2::CancelBtnClick() {
    done(QDialog::Rejected);
}
