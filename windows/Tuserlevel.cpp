#include "windows/Tuserlevel.h"

#include "commands/SetupCommands.h"
#include "windows/base/PlacedControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

vcl::FormSlot<Tuserlevel> userlevel;

Tuserlevel::Tuserlevel(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("userlevel"));
    //: Window title: switch the drive to another command level.
    setWindowTitle(tr("转换..."));

    //: First line of the prompt; the next line ends it.
    Label1 = vcl::NewLabel(this, "Label1", tr("执行到驱动器的装换"), QPoint(16, 12));
    //: Ends the prompt of the line above; 水平 is the drive's command level.
    Label2 = vcl::NewLabel(this, "Label2", tr("一个用户指定水平"), QPoint(16, 34));

    Edit1 = vcl::NewEdit(this, "Edit1", QString(), QRect(16, 58, 217, 24));

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(22, 96, 100, 27));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("放弃"), QRect(133, 96, 100, 27));

    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(249, 135);
}

void Tuserlevel::OKBtnClick() {
    if (LineOpen()) {
        SendToDrive(commands::userLevel(vcl::ToBytes(Edit1->text())));
    }
}

void Tuserlevel::CancelBtnClick() {
    done(QDialog::Rejected);
}
