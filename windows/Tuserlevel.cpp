#include "windows/Tuserlevel.h"

#include "app/TMainForm.h"
#include "commands/SetupCommands.h"
#include "windows/base/Vcl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tuserlevel* userlevel = nullptr;

Tuserlevel::Tuserlevel(QWidget* parent) : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("userlevel"));
    setWindowTitle(QStringLiteral("转换..."));

    Label1 = new QLabel(QStringLiteral("执行到驱动器的装换"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 10, 220, 20);
    Label2 = new QLabel(QStringLiteral("一个用户指定水平"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 32, 220, 20);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 58, 217, 24);

    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(22, 96, 100, 27);
    CancelBtn = new QPushButton(QStringLiteral("放弃"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(133, 96, 100, 27);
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

    SetClientSize(249, 135);
}

void Tuserlevel::OKBtnClick() {
    if (MainForm->BComPort1.IsOpen()) {
        for (const std::string& write : commands::userLevel(vcl::ToBytes(Edit1->text()))) {
            MainForm->BComPort1.SendText(write);
        }
    }
}

void Tuserlevel::CancelBtnClick() {
    done(QDialog::Rejected);
}
