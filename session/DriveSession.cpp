// The connection's life: connect, disconnect, the loss of the device, the
// reconnect when the same device is back, and the session log across them.
#include "session/DriveSession.h"

#include "serial/EComPort.h"
#include "serial/PortList.h"
#include "session/Diagnostics.h"
#include "sessionlog/SessionLog.h"

#include <QFile>
#include <QFileInfo>

namespace session {

namespace {

// An adapter that is back may not open at once: udev is still giving it its
// group, or a modem manager probes it. Tried again after this pause while
// the reconnect window lasts.
constexpr int kReconnectRetryMs = 1000;

// How long a lost device is waited for unless the caller says otherwise.
constexpr int kReconnectWindowMs = 60000;

} // namespace

DriveSession::DriveSession(QObject* parent)
    : QObject(parent), fanout_(std::make_shared<LineFanout>()),
      receive_(new serial::ReceivePath(this)),
      driver_(port_, writer_,
              [this](const DownloadReport& report) {
                  ToUi([this, report] { OnDownloadReport(report); });
              }),
      writer_(kWriteQueueJobs) {
    port_.SetLineTap(fanout_);
    receive_->OnText = [this](const serial::HeldText& held, const QString& shown) {
        emit Received(held, shown);
    };
    receive_->OnSkip = [this](const serial::SkippedText& skipped) { emit Skipped(skipped); };
    reconnectEnd_.setSingleShot(true);
    reconnectEnd_.setInterval(kReconnectWindowMs);
    connect(&reconnectEnd_, &QTimer::timeout, this, [this] { CancelReconnect(); });
    reconnectRetry_.setSingleShot(true);
    reconnectRetry_.setInterval(kReconnectRetryMs);
    connect(&reconnectRetry_, &QTimer::timeout, this, [this] { TryReconnect(); });
    WirePort();
}

DriveSession::~DriveSession() {
    {
        auto quiet = writer_.Quiesce();
        try {
            port_.ClosePort();
        } catch (const std::exception&) {
            // The port's own destructor closes it for good.
        }
    }
    if (log_) {
        log_->SetFailureHandler({});
    }
}

void DriveSession::WirePort() {
    // These run on the worker.
    port_.OnRxChar = [this](int count) { receive_->Receive(port_.ReceiveText(count)); };
    port_.OnTxEmpty = [this] { driver_.TxEmpty(); };
    port_.OnCTSChange = [this](bool on) {
        ToUi([this, on] { emit LineChanged(serial::MS_CTS_ON, on); });
    };
    port_.OnDSRChange = [this](bool on) {
        ToUi([this, on] { emit LineChanged(serial::MS_DSR_ON, on); });
    };
    port_.OnRLSDChange = [this](bool on) {
        ToUi([this, on] { emit LineChanged(serial::MS_RLSD_ON, on); });
    };
    port_.OnDeviceLost = [this](serial::PortError kind, const std::string& message) {
        const QString text = QString::fromStdString(message);
        const bool deviceGone = kind == serial::PortError::DeviceLost;
        ToUi([this, deviceGone, text] { PortLost(deviceGone, text); });
    };
}

void DriveSession::SetState(LinkState state) {
    if (state != state_) {
        state_ = state;
        emit StateChanged(state);
    }
}

QString DriveSession::Connect(const ConnectRequest& request) {
    CancelReconnect();
    {
        auto quiet = writer_.Quiesce();
        port_.SetPort(request.port);
        port_.SetBaudRate(request.rate);
    }
    StartLog(request);
    {
        auto quiet = writer_.Quiesce();
        port_.OpenPort(); // a failure keeps the log made for it until the next connect
    }
    dtr_ = rts_ = true;
    qCDebug(lcSession) << "connected to" << request.port.c_str();
    QString name;
    if (log_) {
        std::string error;
        if (log_->Start(error)) {
            const QString path = QFile::decodeName(log_->TextPath().c_str());
            name = request.logNote.empty() ? QFileInfo(path).fileName() : path;
        } else {
            if (request.logFolder.empty() && !request.logNote.empty()) {
                error = request.logNote;
            }
            const QString text = QString::fromStdString(error);
            // After the connect handler has finished: the box waits for it.
            ToUi([this, text] { emit LogFailed(text); });
        }
    }
    SetState(LinkState::Connected);
    return name;
}

void DriveSession::Disconnect() {
    {
        auto quiet = writer_.Quiesce();
        port_.ClosePort();
    }
    qCDebug(lcSession) << "disconnected";
    CloseLog();
    SetState(LinkState::Idle);
}

void DriveSession::SetDTR(bool on) {
    port_.SetDTRLine(on);
    dtr_ = on;
    NoteLineSettings();
}

void DriveSession::SetRTS(bool on) {
    port_.SetRTSLine(on);
    rts_ = on;
    NoteLineSettings();
}

void DriveSession::NoteLineSettings() {
    if (log_) {
        log_->LineSettingsChanged(std::to_string(serial::BaudRateValue(port_.BaudRate())), dtr_,
                                  rts_);
    }
}

void DriveSession::NoteAfterWrites(std::function<void(sessionlog::SessionLog&)> note) {
    if (!log_) {
        return;
    }
    if (!writer_.Post([log = log_, note] { note(*log); })) {
        note(*log_);
    }
}

int DriveSession::ModemLines() {
    return port_.IsOpen() ? port_.ModemLines() : 0;
}

void DriveSession::StartLog(const ConnectRequest& request) {
    // A log made for a connect that then failed, or kept across a gap.
    CloseLog();
    if (!request.log) {
        return;
    }
    sessionlog::SessionLogOptions options;
    options.folder = request.logFolder;
    options.port = port_.Port();
    options.rate = std::to_string(serial::BaudRateValue(port_.BaudRate()));
    log_ = std::make_shared<sessionlog::SessionLog>(std::move(options));
    // Runs on the log's writer thread.
    log_->SetFailureHandler([this](const std::string& message) {
        const QString text = QString::fromStdString(message);
        ToUi([this, text] { emit LogFailed(text); });
    });
    logObserver_ = std::make_shared<TapObserver>(log_);
    fanout_->Add(logObserver_);
    auto quiet = writer_.Quiesce();
    driver_.SetLog(log_);
}

void DriveSession::CloseLog() {
    if (!log_) {
        return;
    }
    {
        auto quiet = writer_.Quiesce();
        driver_.SetLog(nullptr);
    }
    log_->Close();
    fanout_->Remove(logObserver_.get());
    logObserver_.reset();
    log_->SetFailureHandler({});
    log_.reset();
}

void DriveSession::ClosePortQuietly() {
    auto quiet = writer_.Quiesce();
    try {
        port_.ClosePort();
    } catch (const std::exception&) {
    }
}

void DriveSession::PortLost(bool deviceGone, const QString& message) {
    if (!port_.IsOpen()) {
        return; // a second report of the same loss
    }
    qCDebug(lcSession) << "lost:" << message;
    AbortDownload(message);
    bool writesCut = false;
    {
        auto quiet = writer_.Quiesce();
        port_.ClosePort(); // after a loss it always succeeds
        // Counted while the writer is held: the jobs just dropped are
        // still queued, unrun.
        writesCut = writesWaiting_.load() > 0;
    }
    // The operator's writes that had not gone yet never will; unless a
    // failed one already speaks for them, they failed as the device went.
    // Reported once the loss has been dealt with.
    if (writesCut && !lastWriteFailed_.load()) {
        ToUi([this] { emit WriteFailed(QString::fromUtf8(serial::texts::kWriteFailed)); });
    }
    if (log_) {
        log_->MarkGap(message.toStdString());
    }
    // An adapter that cannot be told from another one listed is not waited
    // for: the one that comes back might be the other drive's.
    const QString identity = deviceGone && finder_ ? finder_->WaitableIdentity() : QString();
    if (!identity.isEmpty()) {
        lost_ = LostPort{identity, port_.BaudRate(), dtr_, rts_, rateText_};
        reconnectEnd_.start();
        SetState(LinkState::LostWaiting);
    } else {
        CloseLog();
        SetState(LinkState::Idle);
    }
    emit Lost(message, deviceGone, lost_.has_value());
}

void DriveSession::CancelReconnect() {
    if (lost_) {
        qCDebug(lcSession) << "reconnect abandoned";
        StopReconnect();
        CloseLog();
        SetState(LinkState::Idle);
        emit ReconnectAbandoned();
    }
}

void DriveSession::StopReconnect() {
    lost_.reset();
    reconnectEnd_.stop();
    reconnectRetry_.stop();
}

void DriveSession::TryReconnect() {
    if (!lost_ || port_.IsOpen() || !finder_) {
        return;
    }
    // Another speed chosen meanwhile is a new connection's: the operator's.
    if (rateText_ != lost_->rateText) {
        CancelReconnect();
        return;
    }
    const std::optional<Located> where = finder_->Locate(lost_->identity);
    if (!where) {
        return;
    }
    qCDebug(lcSession) << "reconnect attempt on" << where->port;
    try {
        auto quiet = writer_.Quiesce();
        port_.SetPort(where->port.toStdString());
        port_.SetBaudRate(lost_->rate);
        port_.OpenPort();
        // The open raised both lines; the operator's marks say which stay.
        port_.SetDTRLine(lost_->dtr);
        port_.SetRTSLine(lost_->rts);
    } catch (const std::exception&) {
        // Not ready yet; nobody asked, so no box. A device that went again
        // always closes.
        ClosePortQuietly();
        reconnectRetry_.start();
        return;
    }
    dtr_ = lost_->dtr;
    rts_ = lost_->rts;
    StopReconnect();
    if (log_) {
        log_->Resume(where->shown.toStdString());
    }
    SetState(LinkState::Connected);
    emit Resumed(where->shown);
}

} // namespace session
