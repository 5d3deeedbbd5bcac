#include "windows/TForm16.h"

#include "commands/DefectCommands.h"
#include "windows/Tterminal_window.h"
#include "windows/base/PlacedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

TForm16* Form16 = nullptr;

TForm16::TForm16(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("长读扇区"));

    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", QString(), QRect(8, 8, 249, 81));
    Label1 = vcl::NewLabel(GroupBox1, "Label1", QStringLiteral("扇区数"), QPoint(16, 18));
    Edit1 = vcl::NewEdit(GroupBox1, "Edit1", QStringLiteral("0"), QRect(80, 14, 153, 21));
    RadioButton1 =
        vcl::NewRadioButton(GroupBox1, "RadioButton1", QStringLiteral("读"), QRect(80, 46, 65, 19));
    RadioButton2 = vcl::NewRadioButton(GroupBox1, "RadioButton2", QStringLiteral("记录"),
                                       QRect(152, 46, 81, 19));
    RadioButton1->setChecked(true);

    SpeedButton1 =
        vcl::NewSpeedButton(this, "SpeedButton1", QStringLiteral("执行"), QRect(8, 98, 75, 25));
    SpeedButton3 =
        vcl::NewSpeedButton(this, "SpeedButton3", QStringLiteral("终端"), QRect(95, 98, 75, 25));
    SpeedButton2 =
        vcl::NewSpeedButton(this, "SpeedButton2", QStringLiteral("关闭"), QRect(182, 98, 75, 25));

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
