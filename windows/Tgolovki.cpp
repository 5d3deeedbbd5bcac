#include "windows/Tgolovki.h"

#include "app/TMainForm.h"
#include "commands/SetupCommands.h"
#include "windows/base/Vcl.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

Tgolovki* golovki = nullptr;

namespace {

QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, 90, 22);
    return button;
}

} // namespace

Tgolovki::Tgolovki(QWidget* parent) : vcl::ModalForm(BorderIcons::None, parent) {
    setObjectName(QStringLiteral("golovki"));
    setWindowTitle(QStringLiteral("选择HDD的类型"));

    GroupBox1 = new QGroupBox(QStringLiteral("驱动器内的磁头数"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 233, 89);
    RadioButton1 = NewRadio(GroupBox1, "RadioButton1", QStringLiteral("一个"), 16, 26);
    RadioButton2 = NewRadio(GroupBox1, "RadioButton2", QStringLiteral("两个"), 16, 56);
    RadioButton3 = NewRadio(GroupBox1, "RadioButton3", QStringLiteral("三个"), 128, 26);
    RadioButton4 = NewRadio(GroupBox1, "RadioButton4", QStringLiteral("四个"), 128, 56);
    RadioButton1->setChecked(true);

    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(30, 108, 100, 27);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(141, 108, 100, 27);
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);

    // The OK button's result ends the dialog once its handler has run,
    // whatever became of the handler.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        vcl::Guard([this] { OKBtnClick(); });
        done(QDialog::Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { CancelBtnClick(); }); });

    SetClientSize(249, 145);
}

void Tgolovki::OKBtnClick() {
    using commands::HeadCount;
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
    for (const std::string& write : commands::driveType(heads)) {
        MainForm->BComPort1.SendText(write);
    }
}

void Tgolovki::CancelBtnClick() {
    done(QDialog::Rejected);
}
