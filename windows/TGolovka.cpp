#include "windows/TGolovka.h"

#include "app/TMainForm.h"
#include "commands/SetupCommands.h"
#include "windows/base/Vcl.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

TGolovka* Golovka = nullptr;

namespace {

QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, 110, 22);
    return button;
}

} // namespace

TGolovka::TGolovka(QWidget* parent) : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("Golovka"));
    setWindowTitle(QStringLiteral("物理磁头的选择"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 265, 81);

    RadioButton1 = NewRadio(this, "RadioButton1", QStringLiteral("№1 磁头"), 24, 20);
    RadioButton2 = NewRadio(this, "RadioButton2", QStringLiteral("№3 磁头"), 148, 20);
    RadioButton3 = NewRadio(this, "RadioButton3", QStringLiteral("№2 磁头"), 24, 54);
    RadioButton4 = NewRadio(this, "RadioButton4", QStringLiteral("№4 磁头"), 148, 54);
    RadioButton1->setChecked(true);

    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(62, 100, 100, 27);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(173, 100, 100, 27);
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);

    // The button's result ends the dialog once its handler has run, whatever
    // became of the handler.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        vcl::Guard([this] { OKBtnClick(); });
        done(QDialog::Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { CancelBtnClick(); }); });

    SetClientSize(281, 137);
}

void TGolovka::OKBtnClick() {
    commands::HeadButton head = commands::HeadButton::RadioButton1;
    if (RadioButton1->isChecked()) {
        head = commands::HeadButton::RadioButton1;
    } else if (RadioButton2->isChecked()) {
        head = commands::HeadButton::RadioButton2;
    } else if (RadioButton3->isChecked()) {
        head = commands::HeadButton::RadioButton3;
    } else if (RadioButton4->isChecked()) {
        head = commands::HeadButton::RadioButton4;
    }
    if (MainForm->BComPort1.IsOpen()) {
        for (const std::string& write : commands::headSelection(head)) {
            MainForm->BComPort1.SendText(write);
        }
    }
}

void TGolovka::CancelBtnClick() {
    done(QDialog::Rejected);
}
