#include "windows/Tadaptiv_sbros.h"

#include "commands/AdaptiveCommands.h"
#include "windows/base/PlacedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

vcl::FormSlot<Tadaptiv_sbros> adaptiv_sbros;

Tadaptiv_sbros::Tadaptiv_sbros(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("adaptiv_sbros"));
    //: 适配器 here means the drive's adaptives (adaptive parameters), not an adapter.
    setWindowTitle(tr("复位适配器..."));

    //: Frame of the two choices: which adaptives to reset.
    // The frame first, so that the choices lie on top of it.
    RadioGroup1 = vcl::NewGroupBox(this, "RadioGroup1", tr("参数的选择"), QRect(8, 8, 265, 69));
    //: Reset all adaptives of the drive.
    RadioButton1 =
        vcl::NewRadioButton(this, "RadioButton1", tr("重置所有参数"), QRect(20, 28, 240, 19));
    //: Reset only the adaptives of the zone and head entered below.
    RadioButton2 =
        vcl::NewRadioButton(this, "RadioButton2", tr("选择较轻选项"), QRect(20, 50, 240, 19));
    RadioButton1->setChecked(true);

    //: Frame of the zone and head entries of a partial reset.
    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", tr("抽样参数"), QRect(8, 84, 265, 81));
    //: A recording zone of the platter, by its number.
    label1 = vcl::NewLabel(GroupBox1, "label1", tr("区段号   "), QPoint(16, 27));
    Edit1 = vcl::NewEdit(GroupBox1, "Edit1", QString(), QRect(96, 23, 121, 21));
    //: A read/write head, by its number.
    Label2 = vcl::NewLabel(GroupBox1, "Label2", tr("磁头号   "), QPoint(16, 53));
    Edit2 = vcl::NewEdit(GroupBox1, "Edit2", QString(), QRect(96, 49, 121, 21));
    EnableEntries(false);

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(117, 176, 75, 25));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("取消"), QRect(198, 176, 75, 25));

    vcl::OnChosen(RadioButton1, [this] { RadioButton1Click(); });
    vcl::OnChosen(RadioButton2, [this] { RadioButton2Click(); });
    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(281, 209);
}

void Tadaptiv_sbros::FormShow() {
    Edit1->clear();
    Edit2->clear();
}

void Tadaptiv_sbros::EnableEntries(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2)}) {
        w->setEnabled(enabled);
    }
}

void Tadaptiv_sbros::RadioButton1Click() {
    EnableEntries(false);
    Edit1->clear();
    Edit2->clear();
}

void Tadaptiv_sbros::RadioButton2Click() {
    Edit1->clear();
    Edit2->clear();
    EnableEntries(true);
}

void Tadaptiv_sbros::OKBtnClick() {
    const std::string zone = vcl::ToBytes(Edit1->text());
    const std::string head = vcl::ToBytes(Edit2->text());
    SendToDrive(commands::adaptiveReset({zone, head}));
}

void Tadaptiv_sbros::CancelBtnClick() {
    done(QDialog::Rejected);
}
