#include "windows/Tterminal_window.h"

#include "app/TMainForm.h"
#include "windows/base/ConsoleKeys.h"
#include "windows/base/ConsoleMemo.h"
#include "windows/base/Vcl.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

Tterminal_window* terminal_window = nullptr;

namespace {

QToolButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

} // namespace

Tterminal_window::Tterminal_window(QWidget* parent)
    : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("terminal_window"));
    setWindowTitle(QStringLiteral("终端窗口"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 209);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 16, 209, 21);
    SpeedButton1 = NewSpeedButton(this, "SpeedButton1", QStringLiteral("发送"));
    SpeedButton1->setGeometry(232, 15, 65, 23);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 44, 281, 169);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    new vcl::ConsoleMemo(Memo1);

    SpeedButton2 = NewSpeedButton(this, "SpeedButton2", QStringLiteral("取消"));
    SpeedButton2->setGeometry(160, 225, 70, 25);
    SpeedButton3 = NewSpeedButton(this, "SpeedButton3", QStringLiteral("关闭"));
    SpeedButton3->setGeometry(235, 225, 70, 25);

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton1Click(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { vcl::Guard([this] { Edit1KeyPress('\r'); }); });
    vcl::InstallConsoleKeys(Edit1, [] { return MainForm ? &MainForm->BComPort1 : nullptr; });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton3Click(); }); });

    SetClientSize(313, 256);
}

void Tterminal_window::FormShow() {
    Edit1->setFocus();
}

void Tterminal_window::SpeedButton1Click() {
    // Reached only while connected, so the open flag is not tested.
    MainForm->BComPort1.SendText(vcl::ToBytes(Edit1->text()) + '\r');
    Edit1->clear();
    Edit1->setFocus();
}

void Tterminal_window::Edit1KeyPress(char key) {
    if (key == '\r') {
        SpeedButton1Click();
    }
}

void Tterminal_window::SpeedButton2Click() {
    Memo1->clear();
}

void Tterminal_window::SpeedButton3Click() {
    done(QDialog::Rejected);
}
