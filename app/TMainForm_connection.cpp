// Connecting and disconnecting from the tool bar, DTR and RTS, the modem line
// lamps, and the loss of the device while connected.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "resources/Pictures.h"
#include "serial/ComPortTypes.h"
#include "windows/TForm17.h"
#include "windows/Tterminal_window.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

namespace {

void ShowLamp(QLabel* lamp, bool on) {
    lamp->setPixmap(QPixmap::fromImage(resources::LampPicture(on)));
}

serial::TBaudRate RateForText(const QString& text) {
    if (auto rate = serial::BaudRateFromText(text.toStdString())) {
        return *rate;
    }
    throw std::runtime_error(
        QStringLiteral("Скорость передачи «%1» не поддерживается портом").arg(text).toStdString());
}

} // namespace

void TMainForm::WireConnection() {
    connect(btnConnect, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnConnectClick(); }); });
    connect(btnDisconnect, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnDisconnectClick(); }); });
    connect(cbSetRTS, &QCheckBox::toggled, this,
            [this] { vcl::Guard([this] { cbSetRTSClick(); }); });
    connect(cbSetDTR, &QCheckBox::toggled, this,
            [this] { vcl::Guard([this] { cbSetDTRClick(); }); });
    connect(cbPort, &QComboBox::activated, this, [this](int index) {
        // Only a choice of another entry counts as a change.
        if (index != lastPortIndex_) {
            lastPortIndex_ = index;
            vcl::Guard([this] { cbPortChange(); });
        }
    });
}

void TMainForm::WirePortEvents() {
    // These run on the worker: hand the change to the UI thread, in order
    // with the received text.
    BComPort1.OnCTSChange = [this](bool state) { BComPort1CTSChange(state); };
    BComPort1.OnDSRChange = [this](bool state) { BComPort1DSRChange(state); };
    BComPort1.OnRLSDChange = [this](bool state) { BComPort1RLSDChange(state); };
    BComPort1.OnDeviceLost = [this](const std::string& message) { BComPort1DeviceLost(message); };
}

void TMainForm::FormActivate() {
    for (QMenu* menu : {Send1, SMART1, N20, N10, N28, N31}) {
        menu->menuAction()->setEnabled(false);
    }
}

void TMainForm::btnConnectClick() {
    if (!NoticeShown) {
        Form17->ShowModal();
    }
    NoticeShown = true;
    StatusBar1->SetSimpleText(QStringLiteral("已经安装连接，终端等待输入命令"));
    BComPort1.SetPort(cbPort->currentText().toStdString());
    BComPort1.SetBaudRate(RateForText(cbBaudRate->currentText()));
    PrepareSessionLog();
    BComPort1.OpenPort();
    StartSessionLog();
    Edit1->setEnabled(true);
    btnConnect->setEnabled(false);
    cbPort->setEnabled(false);
    btnDisconnect->setEnabled(true);
    cbSetDTR->setEnabled(true);
    cbSetDTR->setChecked(true);
    cbSetRTS->setEnabled(true);
    cbSetRTS->setChecked(true);
    btnSend->setEnabled(true);
    cbCRLF->setEnabled(true);
    btnClear->setEnabled(true);
    Memo1->setEnabled(true);
    SetEditColours(true);
    SetLampsFromLines();
    Edit1->setFocus();
    for (QMenu* menu : {Send1, SMART1, N20, N10}) {
        menu->menuAction()->setEnabled(true);
    }
    overley1->setEnabled(true);
    SpeedButton1->setEnabled(true);
    CERT1->setEnabled(true);
    for (QMenu* menu : {N31, N37, N28}) {
        menu->menuAction()->setEnabled(true);
    }
}

void TMainForm::btnDisconnectClick() {
    StatusBar1->SetSimpleText(QStringLiteral("连接已经断开"));
    BComPort1.ClosePort();
    CloseSessionLog();
    EnterIdleAfterClose();
}

void TMainForm::EnterIdleAfterClose() {
    // The worker has stopped: what it handed over comes before the idle
    // state, so a late lamp change cannot light a lamp again.
    FlushReceived();
    btnConnect->setEnabled(true);
    cbPort->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{btnDisconnect, cbSetDTR, cbSetRTS, btnSend,
                                                      cbCRLF, btnClear}) {
        w->setEnabled(false);
    }
    Memo1->setEnabled(false);
    Edit1->setEnabled(false);
    SetEditColours(false);
    SetCTSLamp(false);
    SetDSRLamp(false);
    SetRLSDLamp(false);
    for (QMenu* menu : {Send1, SMART1, N20, N10}) {
        menu->menuAction()->setEnabled(false);
    }
    overley1->setEnabled(false);
    CERT1->setEnabled(false);
    for (QMenu* menu : {N28, N31, N37}) {
        menu->menuAction()->setEnabled(false);
    }
    if (terminal_window && terminal_window->isVisible()) {
        terminal_window->done(QDialog::Rejected);
    }
    SpeedButton1->setEnabled(false);
}

void TMainForm::cbPortChange() {
    StatusBar1->SetSimpleText(QStringLiteral("更改工作端口"));
}

void TMainForm::cbSetRTSClick() {
    BComPort1.SetRTSLine(cbSetRTS->isChecked());
}

void TMainForm::cbSetDTRClick() {
    BComPort1.SetDTRLine(cbSetDTR->isChecked());
    Edit1->setFocus();
}

void TMainForm::SetCTSLamp(bool on) {
    ShowLamp(Image1, on);
}
void TMainForm::SetDSRLamp(bool on) {
    ShowLamp(Image2, on);
}
void TMainForm::SetRLSDLamp(bool on) {
    ShowLamp(Image3, on);
}

void TMainForm::SetLampsFromLines() {
    SetCTSLamp(BComPort1.ModemLines() & serial::MS_CTS_ON);
    SetDSRLamp(BComPort1.ModemLines() & serial::MS_DSR_ON);
    SetRLSDLamp(BComPort1.ModemLines() & serial::MS_RLSD_ON);
}

void TMainForm::SetEditColours(bool connected) {
    // clWindow while connected, clBtnFace while idle.
    const QPalette::ColorRole role = connected ? QPalette::Base : QPalette::Button;
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Edit1}) {
        if (!w) {
            continue;
        }
        QPalette p = w->palette();
        const QColor colour = palette().color(QPalette::Active, role);
        p.setColor(QPalette::Active, QPalette::Base, colour);
        p.setColor(QPalette::Inactive, QPalette::Base, colour);
        p.setColor(QPalette::Disabled, QPalette::Base, colour);
        w->setPalette(p);
    }
}

void TMainForm::BComPort1CTSChange(bool state) {
    HandOver([this, state] { SetCTSLamp(state); });
}

void TMainForm::BComPort1DSRChange(bool state) {
    HandOver([this, state] { SetDSRLamp(state); });
}

void TMainForm::BComPort1RLSDChange(bool state) {
    HandOver([this, state] { SetRLSDLamp(state); });
}

void TMainForm::BComPort1DeviceLost(const std::string& message) {
    const QString text = QString::fromStdString(message);
    QMetaObject::invokeMethod(
        this, [this, text] { PortLost(text); }, Qt::QueuedConnection);
}

void TMainForm::PortLost(const QString& message) {
    if (!BComPort1.IsOpen()) {
        return;
    }
    AbortDownload(message);
    vcl::Guard([this] { BComPort1.ClosePort(); });
    if (BComPort1.IsOpen()) {
        return;
    }
    MarkSessionLogGap(message);
    CloseSessionLog();
    EnterIdleAfterClose();
    StatusBar1->SetSimpleText(message);
    vcl::ShowErrorText(message);
}
