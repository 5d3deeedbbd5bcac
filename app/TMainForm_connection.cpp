// Connecting and disconnecting from the tool bar, DTR and RTS, the modem line
// lamps; how the window shows the session's loss of the device and its
// reconnect when the same adapter is back soon after.
#include "app/PortBox.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "app/Workplace.h"
#include "resources/Pictures.h"
#include "serial/ComPortTypes.h"
#include "serial/DeviceIdentity.h"
#include "serial/PortList.h"
#include "sessionlog/LogFolder.h"
#include "windows/TForm17.h"
#include "windows/Tterminal_window.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
        QCoreApplication::translate("TMainForm", "Скорость передачи «%1» не поддерживается портом")
            .arg(text)
            .toStdString());
}

} // namespace

// The port box as the session's reconnect sees it.
class BoxFinder final : public session::PortFinder {
public:
    BoxFinder(PortBox* box, QComboBox* combo) : box_(box), combo_(combo) {}

    // An adapter that cannot be told from another one listed is not waited
    // for: the one that comes back might be the other drive's.
    QString WaitableIdentity() override {
        const int index = combo_->currentIndex();
        const QString identity = box_->Identity(index);
        if (identity.isEmpty() || !serial::CanWaitFor(device_) || box_->Count(identity) != 1) {
            return {};
        }
        return identity;
    }

    std::optional<session::Located> Locate(const QString& identity) override {
        if (box_->Count(identity) != 1) {
            return std::nullopt; // not back yet, or back twice: wait for the next change
        }
        box_->Follow(identity);
        if (!QFileInfo::exists(box_->Device(combo_->currentIndex()))) {
            return std::nullopt; // listed by path but not there yet
        }
        // Whatever else is under that name now is another device: the lost
        // one may still come back while the window lasts.
        if (!serial::SameDevice(device_, box_->DeviceIdentityAt(combo_->currentIndex()))) {
            return std::nullopt;
        }
        return session::Located{box_->PortName(combo_->currentText()), combo_->currentText()};
    }

    // The port has just opened on the current entry (a connect or a
    // resume): that device is the one to know again. A link made anew is
    // the one to know from then on.
    void Remember() { device_ = box_->DeviceIdentityAt(combo_->currentIndex()); }

private:
    PortBox* box_;
    QComboBox* combo_;
    serial::DeviceIdentity device_; // taken when the port opened
};

void TMainForm::WireConnection() {
    portBox_ = new PortBox(
        cbPort, options_, [this] { return BComPort1.IsOpen(); }, this);
    auto finder = std::make_unique<BoxFinder>(portBox_, cbPort);
    boxFinder_ = finder.get();
    portFinder_ = std::move(finder);
    session_->SetPortFinder(portFinder_.get());
    session_->SetReconnectWindow(options_.reconnectWindowMs);
    connect(portBox_, &PortBox::Refreshed, this, [this] { session_->TryReconnect(); });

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
            session_->CancelReconnect();
            vcl::Guard([this] { cbPortChange(); });
        }
    });
}

void TMainForm::WireSession() {
    connect(session_, &session::DriveSession::LineChanged, this, [this](int line, bool on) {
        if (line == serial::MS_CTS_ON) {
            SetCTSLamp(on);
        } else if (line == serial::MS_DSR_ON) {
            SetDSRLamp(on);
        } else if (line == serial::MS_RLSD_ON) {
            SetRLSDLamp(on);
        }
    });
    connect(session_, &session::DriveSession::Lost, this,
            [this](const QString& message, bool, bool waiting) { ShowLost(message, waiting); });
    connect(session_, &session::DriveSession::Resumed, this,
            [this](const QString& shown) { ShowResumed(shown); });
    connect(session_, &session::DriveSession::ReconnectAbandoned, this,
            [this] { emit ReconnectAbandoned(); });
    connect(session_, &session::DriveSession::WriteFailed, this,
            [](const QString& message) { vcl::ShowErrorText(message); });
    connect(session_, &session::DriveSession::LogFailed, this,
            [this](const QString& message) { SessionLogFailed(message); });
    connect(session_, &session::DriveSession::DownloadProgress, this,
            &TMainForm::ShowDownloadProgress);
    connect(session_, &session::DriveSession::DownloadEnded, this, &TMainForm::DownloadEnded);
}

void TMainForm::FormActivate() {
    for (QMenu* menu : {Send1, SMART1, N20, N10, N28, N31}) {
        menu->menuAction()->setEnabled(false);
    }
}

void TMainForm::btnConnectClick() {
    session_->CancelReconnect();
    if (!NoticeShown) {
        Form17->ShowModal();
    }
    NoticeShown = true;
    StatusBar1->SetSimpleText(tr("已经安装连接，终端等待输入命令"));
    session::ConnectRequest request;
    request.port = portBox_->PortName(cbPort->currentText()).toStdString();
    request.rate = RateForText(cbBaudRate->currentText());
    request.log = !options_.noLog;
    if (!options_.noLog) {
        // Root with another user's home logs elsewhere or not at all: say which.
        const sessionlog::LogPlace place = sessionlog::DefaultPlace();
        request.logFolder = place.folder;
        request.logNote = place.note;
    }
    const QString log = session_->Connect(request);
    boxFinder_->Remember();
    if (!log.isEmpty()) {
        StatusBar1->SetSimpleText(
            //: %1: the status text of the connect, %2: the session log's file
            tr("%1 — 会话日志：%2").arg(StatusBar1->SimpleText(), log));
    }
    session_->SetRateText(cbBaudRate->currentText());
    portBox_->Follow(portBox_->Identity(cbPort->currentIndex()));
    // The next run offers this port and speed again.
    if (const QString port = portBox_->StableName(cbPort->currentIndex()); !port.isEmpty()) {
        workplace::KeepPort(port);
    }
    workplace::KeepSpeed(cbBaudRate->currentText());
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
    SetScriptMenu();
}

void TMainForm::btnDisconnectClick() {
    CutScript(); // between two writes, before the port goes
    StatusBar1->SetSimpleText(tr("连接已经断开"));
    session_->Disconnect();
    EnterIdleAfterClose();
}

void TMainForm::EnterIdleAfterClose() {
    CutScript();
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
    SetScriptMenu();
}

void TMainForm::cbPortChange() {
    StatusBar1->SetSimpleText(tr("更改工作端口"));
}

void TMainForm::cbSetRTSClick() {
    session_->SetRTS(cbSetRTS->isChecked());
}

void TMainForm::cbSetDTRClick() {
    session_->SetDTR(cbSetDTR->isChecked());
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
    SetCTSLamp(session_->ModemLines() & serial::MS_CTS_ON);
    SetDSRLamp(session_->ModemLines() & serial::MS_DSR_ON);
    SetRLSDLamp(session_->ModemLines() & serial::MS_RLSD_ON);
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

void TMainForm::ShowLost(const QString& message, bool waiting) {
    (void)waiting; // the session waits; the window looks the same either way
    CutScript(message);
    EnterIdleAfterClose();
    const QString shown = vcl::TranslatedError(message);
    StatusBar1->SetSimpleText(shown);
    vcl::ShowErrorText(message);
}

void TMainForm::ShowResumed(const QString& shown) {
    boxFinder_->Remember();
    EnterConnected(false);
    StatusBar1->SetSimpleText(
        //: %1: the port the connection resumed on
        tr("连接已经恢复（%1），终端等待输入命令").arg(shown));
    emit ConnectionResumed(shown);
}
