#include "windows/Tsector.h"

#include "commands/DefectCommands.h"
#include "windows/base/PlacedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

vcl::FormSlot<Tsector> sector;

Tsector::Tsector(QWidget* parent)
    : vcl::LinkedForm(BorderIcons::CloseBox, parent), Hint(QStringLiteral("从缺陷表去除全部缺陷")) {
    setObjectName(QStringLiteral("sector"));
    //: Window title: adding sectors to or removing them from the defect list.
    setWindowTitle(tr("操作缺陷扇区"));

    //: Frame of the sector entry.
    GroupBox2 = vcl::NewGroupBox(this, "GroupBox2", tr("选择扇区"), QRect(8, 8, 297, 53));
    //: The number (address) of a sector, not a count.
    Label2 = vcl::NewLabel(GroupBox2, "Label2", tr("输入扇区数   "), QPoint(16, 26));
    Edit1 = vcl::NewEdit(GroupBox2, "Edit1", QString(), QRect(120, 22, 161, 21));

    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", tr("操作选择"), QRect(8, 68, 297, 97));
    //: Add the sector to the defect list of sectors to reallocate.
    RadioButton1 = vcl::NewRadioButton(GroupBox1, "RadioButton1", tr("增加到可重分配缺陷表"),
                                       QRect(16, 22, 270, 19));
    //: Add the sector to the defect list as a suspect (uncertain) sector.
    RadioButton2 = vcl::NewRadioButton(GroupBox1, "RadioButton2", tr("在缺陷表中增加不确定扇区"),
                                       QRect(16, 46, 270, 19));
    //: Remove the suspect (uncertain) sector from the defect list.
    RadioButton3 = vcl::NewRadioButton(GroupBox1, "RadioButton3", tr("在缺陷表中去除不确定扇区"),
                                       QRect(16, 70, 270, 19));
    RadioButton1->setChecked(true);

    Button1 = vcl::NewButton(this, "Button1", tr("应用"), QRect(149, 172, 75, 25));
    Button3 = vcl::NewButton(this, "Button3", tr("关闭"), QRect(230, 172, 75, 25));

    //: Frame of the operations on the whole defect list.
    GroupBox3 =
        vcl::NewGroupBox(this, "GroupBox3", tr("缺陷页(另外的操作)"), QRect(8, 204, 297, 57));
    //: Button: re-initialises the defect list.
    Button4 = vcl::NewButton(GroupBox3, "Button4", tr("重新初始化"), QRect(16, 22, 127, 25));
    //: Button: clears every defect from the defect list.
    Button2 = vcl::NewButton(GroupBox3, "Button2", tr("消除所有缺陷"), QRect(154, 22, 127, 25));

    vcl::OnClick(Button1, [this] { Button1Click(); });
    vcl::OnClick(Button4, [this] { Button4Click(); });
    vcl::OnClick(Button2, [this] { Button2Click(); });
    vcl::OnClick(Button3, [this] { Button3Click(); });

    SetClientSize(313, 269);
}

void Tsector::FormActivate() {
    SendToDrive(commands::enterLevel9());
    Edit1->clear();
    Edit1->setFocus();
    RadioButton1->setChecked(true);
}

void Tsector::Button1Click() {
    commands::DefectOperation op = commands::DefectOperation::AddReallocatable;
    if (RadioButton2->isChecked()) {
        op = commands::DefectOperation::AddUncertain;
    } else if (RadioButton3->isChecked()) {
        op = commands::DefectOperation::RemoveUncertain;
    }
    SendToDrive(commands::defectOperation(vcl::ToBytes(Edit1->text()), op));
    Edit1->clear();
    Edit1->setFocus();
}

void Tsector::Button4Click() {
    SendToDrive(commands::reinitialiseDefectList());
}

void Tsector::Button2Click() {
    SendToDrive(commands::clearAllDefects());
}

void Tsector::Button3Click() {
    done(QDialog::Rejected);
}
