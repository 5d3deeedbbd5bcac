// The console: the typed line and its send paths, the received text on its
// way from the worker to both memos, the clear and terminal buttons, and the
// link speed change.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "commands/RateCommands.h"
#include "serial/ComPortTypes.h"
#include "serial/ReceivePath.h"
#include "windows/Tterminal_window.h"
#include "windows/base/ConsoleKeys.h"
#include "windows/base/ConsoleMemo.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

void TMainForm::WireConsole() {
    new vcl::ConsoleMemo(Memo1);
    receivePath_ = new serial::ReceivePath(this);
    receivePath_->OnText = [this](const std::string& text) { AppendReceived(text); };
    receivePath_->SetAddLf(cbCRLF->isChecked());
    connect(cbCRLF, &QCheckBox::toggled, this, [this](bool on) { receivePath_->SetAddLf(on); });
    BComPort1.OnRxChar = [this](int count) { BComPort1RxChar(count); };

    connect(btnSend, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnSendClick(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { vcl::Guard([this] { Edit1KeyPress('\r'); }); });
    connect(btnClear, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnClearClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton1Click(); }); });
    connect(N36, &QAction::triggered, this, [this] { vcl::Guard([this] { N36Click(); }); });
    vcl::InstallConsoleKeys(Edit1, [this] { return &BComPort1; });

    // Only confirmed changes count: a chosen entry, Enter, or leaving the box.
    auto confirmed = [this] { vcl::Guard([this] { cbBaudRateChange(); }); };
    connect(cbBaudRate, &QComboBox::activated, this, confirmed);
    connect(cbBaudRate->lineEdit(), &QLineEdit::editingFinished, this, confirmed);
    // Runs after the connect handler: the rate the port opened at is current.
    connect(btnConnect, &QPushButton::clicked, this, [this] {
        if (BComPort1.IsOpen()) {
            rateText_ = cbBaudRate->currentText();
        }
    });
}

void TMainForm::btnSendClick() {
    StatusBar1->SetSimpleText(QStringLiteral("命令已经发出"));
    if (!BComPort1.IsOpen()) {
        return;
    }
    LineEnd = '\r';
    BComPort1.SendText(vcl::ToBytes(Edit1->text()) + LineEnd);
    Edit1->clear();
    Edit1->setFocus();
}

void TMainForm::Edit1KeyPress(char key) {
    if (BComPort1.IsOpen() && key == '\r') {
        BComPort1.SendText(vcl::ToBytes(Edit1->text()) + '\r');
        Edit1->clear();
    }
}

void TMainForm::BComPort1RxChar(int Count) {
    receivePath_->Receive(BComPort1.ReceiveText(Count));
}

void TMainForm::HandOver(std::function<void()> event) {
    receivePath_->HandOver(std::move(event));
}

void TMainForm::FlushReceived() {
    receivePath_->Flush();
}

void TMainForm::AppendReceived(const std::string& text) {
    // The terminal window may already be gone while the program ends.
    if (terminal_window) {
        vcl::ConsoleMemo::Of(terminal_window->Memo1)->Append(text);
    }
    vcl::ConsoleMemo::Of(Memo1)->Append(text);
}

void TMainForm::btnClearClick() {
    StatusBar1->SetSimpleText(QStringLiteral("终端是空的"));
    Memo1->clear();
    Edit1->setFocus();
}

void TMainForm::SpeedButton1Click() {
    if (BComPort1.OpenPort()) {
        terminal_window->ShowModal();
    }
}

void TMainForm::N36Click() {
    terminal_window->ShowModal();
}

void TMainForm::cbBaudRateChange() {
    const QString text = cbBaudRate->currentText();
    if (text == rateText_) {
        return;
    }
    rateText_ = text;
    // While disconnected the box only picks the rate of the next connect.
    if (!BComPort1.IsOpen()) {
        return;
    }
    StatusBar1->SetSimpleText(QStringLiteral("Скорость передачи данных изменена"));
    // A text that names no rate of the port keeps the rate it runs at.
    if (auto rate = serial::BaudRateFromText(text.toStdString())) {
        BComPort1.SetBaudRate(*rate);
    }
    for (const std::string& write : commands::rateChange(vcl::ToBytes(text))) {
        BComPort1.SendText(write);
    }
}
