/*
 * Collects a head, zone, edit option and value for one adaptive change, and FormShow clears them
 * on every showing. OK turns the four texts into bytes with vcl::ToBytes and passes them to
 * commands::adaptiveChange for SendToDrive. OK does not check LineOpen() first, and Cancel ends
 * the dialog as Rejected.
 */
#include "windows/Tadaptiv_nastr.h"

#include "commands/AdaptiveCommands.h"
#include "windows/base/PlacedControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

vcl::FormSlot<Tadaptiv_nastr> adaptiv_nastr;

Tadaptiv_nastr::Tadaptiv_nastr(QWidget* parent) : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("adaptiv_nastr"));
    //: 适配器 here means the drive's adaptives (adaptive parameters), not an adapter.
    setWindowTitle(tr("更改适配器设置"));

    GroupBox1 = vcl::NewGroupBox(this, "GroupBox1", QString(), QRect(8, 8, 249, 137));
    //: A read/write head, by its number.
    Label1 = vcl::NewLabel(GroupBox1, "Label1", tr("磁头号  "), QPoint(16, 20));
    ComboBox1 = vcl::NewComboBox(GroupBox1, "ComboBox1", QRect(112, 16, 121, 21));
    ComboBox1->setEditable(true);
    // The list stays "0" to "3": typed text is used as it stands but never added as an item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({"0", "1", "2", "3"});
    ComboBox1->setEditText(QStringLiteral("0"));
    //: A recording zone of the platter, by its number.
    Label2 = vcl::NewLabel(GroupBox1, "Label2", tr("区段号  "), QPoint(16, 50));
    Edit1 = vcl::NewEdit(GroupBox1, "Edit1", QString(), QRect(112, 46, 121, 21));
    //: Which adaptive parameter of the zone is changed (its number).
    Label3 = vcl::NewLabel(GroupBox1, "Label3", tr("编辑选项  "), QPoint(16, 80));
    Edit2 = vcl::NewEdit(GroupBox1, "Edit2", QString(), QRect(112, 76, 121, 21));
    //: The new value of that adaptive parameter.
    Label4 = vcl::NewLabel(GroupBox1, "Label4", tr("参数值  "), QPoint(16, 110));
    Edit3 = vcl::NewEdit(GroupBox1, "Edit3", QString(), QRect(112, 106, 121, 21));

    OKBtn = vcl::NewButton(this, "OKBtn", tr("确定"), QRect(101, 156, 75, 25));
    CancelBtn = vcl::NewButton(this, "CancelBtn", tr("取消"), QRect(182, 156, 75, 25));

    SetOkCancel(
        OKBtn, [this] { OKBtnClick(); }, CancelBtn, [this] { CancelBtnClick(); });

    SetClientSize(265, 189);
}

void Tadaptiv_nastr::FormShow() {
    // Restores the state the constructor leaves, so an earlier showing's entries never reach the
    // next command.
    ComboBox1->setEditText(QStringLiteral("0"));
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

void Tadaptiv_nastr::OKBtnClick() {
    // For an editable combo box currentText is the edit text, so a typed "7" is sent although it
    // is not in the list.
    const std::string head = vcl::ToBytes(ComboBox1->currentText());
    const std::string zone = vcl::ToBytes(Edit1->text());
    const std::string option = vcl::ToBytes(Edit2->text());
    const std::string value = vcl::ToBytes(Edit3->text());
    // Entries go unchecked and in this order; an empty entry travels as an empty string.
    SendToDrive(commands::adaptiveChange({head, zone, option, value}));
}

void Tadaptiv_nastr::CancelBtnClick() {
    done(QDialog::Rejected);
}
