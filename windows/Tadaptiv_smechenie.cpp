#include "windows/Tadaptiv_smechenie.h"

#include "commands/AdaptiveCommands.h"
#include "windows/base/PlacedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

vcl::FormSlot<Tadaptiv_smechenie> adaptiv_smechenie;

Tadaptiv_smechenie::Tadaptiv_smechenie(QWidget* parent)
    : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("adaptiv_smechenie"));
    //: Window title: measuring a head's read/write offset (an adaptive).
    setWindowTitle(tr("尺寸偏差读/写"));

    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", QString(), QRect(8, 8, 305, 161));
    //: A read/write head, by its number.
    Label1 = vcl::NewLabel(GroupBox1, "Label1", tr("磁头号   "), QPoint(16, 20));
    Edit1 = vcl::NewEdit(GroupBox1, "Edit1", QStringLiteral("0"), QRect(96, 16, 121, 21));
    //: A recording zone of the platter, by its number.
    Label2 = vcl::NewLabel(GroupBox1, "Label2", tr("区段号   "), QPoint(16, 48));
    Edit2 = vcl::NewEdit(GroupBox1, "Edit2", QString(), QRect(96, 44, 121, 21));
    //: Measure the offset from the start of the zone.
    RadioButton1 = vcl::NewRadioButton(GroupBox1, "RadioButton1", tr("从开始处执行测量数据"),
                                       QRect(16, 76, 280, 19));
    //: Measure the offset from the end of the zone.
    RadioButton2 = vcl::NewRadioButton(GroupBox1, "RadioButton2", tr("从区域结束处保留数据"),
                                       QRect(16, 100, 280, 19));
    RadioButton1->setChecked(true);
    //: Note under the choices: by default every zone is taken.
    Label3 = vcl::NewLabel(GroupBox1, "Label3", tr("注意！默认情况所有被选中的区段    "),
                           QPoint(16, 132));

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(157, 180, 75, 25));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("取消"), QRect(238, 180, 75, 25));

    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(321, 213);
}

void Tadaptiv_smechenie::OKBtnClick() {
    const std::string head = vcl::ToBytes(Edit1->text());
    const std::string zone = vcl::ToBytes(Edit2->text());
    const commands::OffsetMode mode = RadioButton2->isChecked()
                                          ? commands::OffsetMode::FromZoneEnd
                                          : commands::OffsetMode::FromZoneStart;
    SendToDrive(commands::offsetMeasurement({head, zone, mode}));
}

void Tadaptiv_smechenie::CancelBtnClick() {
    done(QDialog::Rejected);
}
