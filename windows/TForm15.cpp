#include "windows/TForm15.h"

#include "commands/DefectCommands.h"
#include "windows/Tterminal_window.h"
#include "windows/base/PlacedControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

vcl::FormSlot<TForm15> Form15;

TForm15::TForm15(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(tr("实际读/写"));

    //: Frame of the first sector and the number of sectors.
    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", tr("坐标"), QRect(8, 8, 249, 81));
    //: The first sector (its address) of the run.
    Label1 = vcl::NewLabel(GroupBox1, "Label1", tr("起始点"), QPoint(16, 26));
    Edit1 = vcl::NewEdit(GroupBox1, "Edit1", QStringLiteral("0"), QRect(80, 22, 153, 21));
    //: How many sectors the run takes.
    Label2 = vcl::NewLabel(GroupBox1, "Label2", tr("数量"), QPoint(16, 54));
    Edit2 = vcl::NewEdit(GroupBox1, "Edit2", QStringLiteral("0"), QRect(80, 50, 153, 21));

    GroupBox2 = vcl::NewGroupBox(this, "GroupBox2", tr("操作类型"), QRect(8, 96, 121, 65));
    //: Operation choice: read the sectors.
    RadioButton1 = vcl::NewRadioButton(GroupBox2, "RadioButton1", tr("读"), QRect(16, 20, 97, 19));
    //: Operation choice: write the sectors (the opposite of read).
    RadioButton2 =
        vcl::NewRadioButton(GroupBox2, "RadioButton2", tr("记录"), QRect(16, 40, 97, 19));
    RadioButton1->setChecked(true);

    //: Frame of the extra options of the command.
    GroupBox3 = vcl::NewGroupBox(this, "GroupBox3", tr("附加"), QRect(136, 96, 121, 65));
    //: Check box: switch logical (LBA) addressing off for this run.
    CheckBox2 =
        vcl::NewCheckBox(GroupBox3, "CheckBox2", tr("关闭逻辑地址"), QRect(12, 28, 105, 19));

    //: Button: sends the command to the drive.
    SpeedButton1 = vcl::NewSpeedButton(this, "SpeedButton1", tr("执行"), QRect(8, 170, 75, 25));
    //: Button: opens the terminal window.
    SpeedButton3 = vcl::NewSpeedButton(this, "SpeedButton3", tr("终端"), QRect(95, 170, 75, 25));
    SpeedButton2 = vcl::NewSpeedButton(this, "SpeedButton2", tr("关闭"), QRect(182, 170, 75, 25));

    vcl::OnClick(SpeedButton1, [this] { SpeedButton1Click(); });
    vcl::OnClick(SpeedButton3, [this] { SpeedButton3Click(); });
    vcl::OnClick(SpeedButton2, [this] { SpeedButton2Click(); });

    SetClientSize(265, 203);
}

void TForm15::EnterLevelAndReset() {
    SendToDrive(commands::enterLevel9());
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
    Edit1->setFocus();
    RadioButton1->setChecked(true);
}

void TForm15::FormShow() {
    EnterLevelAndReset();
}

void TForm15::FormActivate() {
    EnterLevelAndReset();
}

void TForm15::SpeedButton1Click() {
    const std::string start = vcl::ToBytes(Edit1->text());
    const std::string count = vcl::ToBytes(Edit2->text());
    const commands::SectorAccess access =
        RadioButton2->isChecked() ? commands::SectorAccess::Write : commands::SectorAccess::Read;
    SendToDrive(commands::sectorRun({start, count, access, CheckBox2->isChecked()}));
}

void TForm15::SpeedButton3Click() {
    terminal_window->ShowModal();
}

void TForm15::SpeedButton2Click() {
    done(QDialog::Rejected);
}
