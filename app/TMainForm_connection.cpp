// Connecting and disconnecting from the tool bar, DTR and RTS, the modem line
// lamps, the loss of the device while connected, and the reconnect when the
// same adapter is back soon after.
#include "app/PortBox.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "resources/Pictures.h"
#include "serial/ComPortTypes.h"
#include "serial/PortList.h"
#include "windows/TForm17.h"
#include "windows/Tterminal_window.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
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

// An adapter that is back may not open at once: udev is still giving it its
// group, or a modem manager probes it. Tried again after this pause while
// the reconnect window lasts.
constexpr int kReconnectRetryMs = 1000;

} // namespace

void TMainForm::WireConnection() {
    portBox_ = new PortBox(
        cbPort, options_, [this] { return BComPort1.IsOpen(); }, this);
    connect(portBox_, &PortBox::Refreshed, this, [this] { TryReconnect(); });
    reconnectEnd_ = new QTimer(this);
    reconnectEnd_->setSingleShot(true);
    reconnectEnd_->setInterval(options_.reconnectWindowMs);
    connect(reconnectEnd_, &QTimer::timeout, this, [this] { CancelReconnect(); });
    reconnectRetry_ = new QTimer(this);
    reconnectRetry_->setSingleShot(true);
    reconnectRetry_->setInterval(kReconnectRetryMs);
    connect(reconnectRetry_, &QTimer::timeout, this, [this] { TryReconnect(); });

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
        if (portBox_->Choose(index)) {
            CancelReconnect();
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
    BComPort1.OnDeviceLost = [this](serial::PortError kind, const std::string& message) {
        BComPort1DeviceLost(kind, message);
    };
}

void TMainForm::FormActivate() {
    for (QMenu* menu : {Send1, SMART1, N20, N10, N28, N31}) {
        menu->menuAction()->setEnabled(false);
    }
}

void TMainForm::btnConnectClick() {
    CancelReconnect();
    if (!NoticeShown) {
        Form17->ShowModal();
    }
    NoticeShown = true;
    StatusBar1->SetSimpleText(QStringLiteral("已经安装连接，终端等待输入命令"));
    BComPort1.SetPort(portBox_->PortName(cbPort->currentText()).toStdString());
    BComPort1.SetBaudRate(RateForText(cbBaudRate->currentText()));
    PrepareSessionLog();
    BComPort1.OpenPort();
    connectedDevice_ = portBox_->DeviceIdentityAt(cbPort->currentIndex());
    StartSessionLog();
    portBox_->Follow(portBox_->Identity(cbPort->currentIndex()));
    EnterConnected(true);
}

void TMainForm::EnterConnected(bool checkLines) {
    Edit1->setEnabled(true);
    btnConnect->setEnabled(false);
    cbPort->setEnabled(false);
    btnDisconnect->setEnabled(true);
    cbSetDTR->setEnabled(true);
    if (checkLines) {
        cbSetDTR->setChecked(true);
    }
    cbSetRTS->setEnabled(true);
    if (checkLines) {
        cbSetRTS->setChecked(true);
    }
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

void TMainForm::BComPort1DeviceLost(serial::PortError kind, const std::string& message) {
    const QString text = QString::fromStdString(message);
    QMetaObject::invokeMethod(
        this, [this, kind, text] { PortLost(kind, text); }, Qt::QueuedConnection);
}

QString TMainForm::DeviceGoneText() const {
    return QString::fromStdString(serial::DeviceLostText(serial::DevicePath(BComPort1.Port())));
}

void TMainForm::PortLost(serial::PortError kind, const QString& message) {
    if (!BComPort1.IsOpen()) {
        return;
    }
    const bool deviceGone = kind == serial::PortError::DeviceLost;
    AbortDownload(message);
    vcl::Guard([this] { BComPort1.ClosePort(); });
    if (BComPort1.IsOpen()) {
        return;
    }
    MarkSessionLogGap(message);
    EnterIdleAfterClose();
    StatusBar1->SetSimpleText(message);
    if (deviceGone) {
        AwaitReconnect(); // before the box: the adapter may be back while it is up
    }
    if (!lost_) {
        CloseSessionLog(); // else it goes on in the same files after the gap
    }
    vcl::ShowErrorText(message);
}

void TMainForm::AwaitReconnect() {
    // A device that cannot be known again, or an adapter that cannot be told
    // from another one listed, is not waited for: the one that comes back
    // might be the other drive's.
    const int index = cbPort->currentIndex();
    const QString identity = portBox_->Identity(index);
    if (identity.isEmpty() || !serial::CanWaitFor(connectedDevice_) ||
        portBox_->Count(identity) != 1) {
        return;
    }
    lost_ = LostPort{identity,
                     connectedDevice_,
                     BComPort1.BaudRate(),
                     cbSetDTR->isChecked(),
                     cbSetRTS->isChecked(),
                     rateText_};
    reconnectEnd_->start();
}

void TMainForm::CancelReconnect() {
    if (lost_) {
        StopReconnect();
        CloseSessionLog();
        emit ReconnectAbandoned();
    }
}

void TMainForm::StopReconnect() {
    lost_.reset();
    reconnectEnd_->stop();
    reconnectRetry_->stop();
}

void TMainForm::TryReconnect() {
    if (!lost_ || BComPort1.IsOpen()) {
        return;
    }
    // Another speed chosen meanwhile is a new connection's: the operator's.
    if (rateText_ != lost_->rateText) {
        CancelReconnect();
        return;
    }
    if (portBox_->Count(lost_->identity) != 1) {
        return; // not back yet, or back twice: wait for the next change
    }
    portBox_->Follow(lost_->identity);
    if (!QFileInfo::exists(portBox_->Device(cbPort->currentIndex()))) {
        return; // listed by path but not there yet
    }
    // Whatever else is under that name now is another device: the lost one
    // may still come back while the window lasts.
    const serial::DeviceIdentity found = portBox_->DeviceIdentityAt(cbPort->currentIndex());
    if (!serial::SameDevice(lost_->device, found)) {
        return;
    }
    try {
        BComPort1.SetPort(portBox_->PortName(cbPort->currentText()).toStdString());
        BComPort1.SetBaudRate(lost_->rate);
        BComPort1.OpenPort();
        // The open raised both lines; the operator's marks say which stay.
        BComPort1.SetDTRLine(lost_->dtr);
        BComPort1.SetRTSLine(lost_->rts);
    } catch (const std::exception&) {
        // Not ready yet; nobody asked, so no box. A device that went again
        // always closes.
        try {
            BComPort1.ClosePort();
        } catch (const std::exception&) {
        }
        reconnectRetry_->start();
        return;
    }
    connectedDevice_ = found; // a link made anew is the one to know from now on
    StopReconnect();
    ResumeSessionLog(cbPort->currentText());
    EnterConnected(false);
    StatusBar1->SetSimpleText(
        QStringLiteral("连接已经恢复（%1），终端等待输入命令").arg(cbPort->currentText()));
    emit ConnectionResumed(cbPort->currentText());
}
