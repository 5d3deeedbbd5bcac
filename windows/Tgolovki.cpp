/*
 * Builds the drive type dialog, in which the operator picks how many heads the drive has and sends
 * that choice. Four radio buttons in one group box give the head count. OKBtnClick turns the
 * checked button into a commands::HeadCount and writes commands::driveType(heads) through
 * SendToDrive. SetOkCancel wires OK and Cancel, and Cancel only ends the dialog as Rejected. The
 * first button is checked only in the constructor, so a later showing keeps the last choice.
 */
#include "windows/Tgolovki.h"

#include "commands/SetupCommands.h"
#include "windows/base/PlacedControls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

vcl::FormSlot<Tgolovki> golovki;

Tgolovki::Tgolovki(QWidget* parent) : vcl::LinkedForm(BorderIcons::None, parent) {
    setObjectName(QStringLiteral("golovki"));
    setWindowTitle(tr("选择HDD的类型"));

    //: How many read/write heads the drive has.
    GroupBox1 = new QGroupBox(tr("驱动器内的磁头数"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 233, 89);
    //: Number of heads: one.
    RadioButton1 =
        vcl::NewRadioButton(GroupBox1, "RadioButton1", tr("一个"), QRect(16, 26, 90, 22));
    //: Number of heads: two.
    RadioButton2 =
        vcl::NewRadioButton(GroupBox1, "RadioButton2", tr("两个"), QRect(16, 56, 90, 22));
    //: Number of heads: three.
    RadioButton3 =
        vcl::NewRadioButton(GroupBox1, "RadioButton3", tr("三个"), QRect(128, 26, 90, 22));
    //: Number of heads: four.
    RadioButton4 =
        vcl::NewRadioButton(GroupBox1, "RadioButton4", tr("四个"), QRect(128, 56, 90, 22));
    // Checked here and nowhere else, so a reopened dialog shows the previous pick.
    RadioButton1->setChecked(true);

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(30, 108, 100, 27));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("取消"), QRect(141, 108, 100, 27));

    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(249, 145);
}

void Tgolovki::OKBtnClick() {
    using commands::HeadCount;
    // One is the fallback if no button is checked; the chain below replaces it with the first
    // checked button.
    HeadCount heads = HeadCount::One;
    if (RadioButton1->isChecked()) {
        heads = HeadCount::One;
    } else if (RadioButton2->isChecked()) {
        heads = HeadCount::Two;
    } else if (RadioButton3->isChecked()) {
        heads = HeadCount::Three;
    } else if (RadioButton4->isChecked()) {
        heads = HeadCount::Four;
    }
    // Makes no connected test of its own.
    SendToDrive(commands::driveType(heads));
}

void Tgolovki::CancelBtnClick() {
    done(QDialog::Rejected);
}
