#include "windows/TForm16.h"

#include "commands/DefectCommands.h"
#include "windows/Tterminal_window.h"
#include "windows/base/PlacedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

vcl::FormSlot<TForm16> Form16;

TForm16::TForm16(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("Form16"));
    //: Window title: reads or writes one sector long (data and ECC bytes).
    setWindowTitle(tr("长读扇区"));

    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", QString(), QRect(8, 8, 249, 81));
    //: The number (address) of the one sector, not a count.
    Label1 = vcl::NewLabel(GroupBox1, "Label1", tr("扇区数"), QPoint(16, 18));
    Edit1 = vcl::NewEdit(GroupBox1, "Edit1", QStringLiteral("0"), QRect(80, 14, 153, 21));
    //: Operation choice: long read.
    RadioButton1 = vcl::NewRadioButton(GroupBox1, "RadioButton1", tr("读"), QRect(80, 46, 65, 19));
    //: Operation choice: long write (the opposite of read).
    RadioButton2 =
        vcl::NewRadioButton(GroupBox1, "RadioButton2", tr("记录"), QRect(152, 46, 81, 19));
    RadioButton1->setChecked(true);

    //: Button: sends the command to the drive.
    SpeedButton1 = vcl::NewSpeedButton(this, "SpeedButton1", tr("执行"), QRect(8, 98, 75, 25));
    //: Button: opens the terminal window.
    SpeedButton3 = vcl::NewSpeedButton(this, "SpeedButton3", tr("终端"), QRect(95, 98, 75, 25));
    SpeedButton2 = vcl::NewSpeedButton(this, "SpeedButton2", tr("关闭"), QRect(182, 98, 75, 25));

    vcl::OnClick(SpeedButton1, [this] { SpeedButton1Click(); });
    vcl::OnClick(SpeedButton3, [this] { SpeedButton3Click(); });
    vcl::OnClick(SpeedButton2, [this] { SpeedButton2Click(); });

    SetClientSize(265, 131);
}

void TForm16::EnterLevelAndReset() {
    SendToDrive(commands::enterLevel2());
    RadioButton1->setChecked(true);
    Edit1->setText(QStringLiteral("0"));
}

void TForm16::FormShow() {
    EnterLevelAndReset();
}

void TForm16::FormActivate() {
    EnterLevelAndReset();
}

void TForm16::SpeedButton1Click() {
    const commands::SectorAccess access =
        RadioButton2->isChecked() ? commands::SectorAccess::Write : commands::SectorAccess::Read;
    SendToDrive(commands::longSectorAccess(vcl::ToBytes(Edit1->text()), access));
}

void TForm16::SpeedButton3Click() {
    terminal_window->ShowModal();
}

void TForm16::SpeedButton2Click() {
    done(QDialog::Rejected);
}
