/*
 * Drives a RamDownload on the writer thread. Begin makes a fresh engine, and the single-shot timer
 * on first use; Start hands the engine a file. Each timer shot or transmitter-empty notice posts
 * Poll to the writer, which advances the engine and re-arms the timer for the engine's next wake
 * time. Each report goes out through report_, and the first report of an end state also notes in
 * the session log, when one is set, how the transfer ended.
 */
#include "session/DownloadDriver.h"

#include "commands/DownloadCommands.h"
#include "serial/EComPort.h"
#include "serial/TBComPort.h"
#include "session/Diagnostics.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace session {

using State = download::RamDownload::State;

// The download's writes go straight to the port: the driver already runs on
// the writer thread, and the gate has given the line to the download.
class DownloadDriver::Port final : public download::DownloadPort {
public:
    explicit Port(serial::TBComPort& port) : port_(port) {}
    void Write(std::string_view bytes) override {
        try {
            port_.SendText(bytes);
        } catch (const serial::EComPort& e) {
            if (e.Kind() == serial::PortError::DeviceLost) {
                // A lost device reaches the download as PortGone; every other port error is
                // rethrown unchanged.
                throw download::PortGone(e.what());
            }
            throw;
        }
    }

private:
    serial::TBComPort& port_;
};

DownloadDriver::DownloadDriver(serial::TBComPort& port, LineWriter& writer,
                               std::function<void(const DownloadReport&)> report)
    : port_(port), writer_(writer), report_(std::move(report)),
      downloadPort_(std::make_unique<Port>(port)) {}

// The timer belongs to the writer's context and goes with it.
DownloadDriver::~DownloadDriver() = default;

void DownloadDriver::Begin(commands::DownloadKind kind, unsigned id) {
    id_ = id;
    // The timer is made once and parented to the writer's context, so it is destroyed with it; its
    // timeout posts Poll to the writer instead of calling it.
    if (!timer_) {
        timer_ = new QTimer(writer_.Context());
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, writer_.Context(),
                         [this] { writer_.Post([this] { Poll(); }); });
    }
    timer_->stop();
    // Each download starts with any earlier stop request cleared and a new engine that shares
    // txEmptySeen_ and takes OutBufSize as its block size.
    stopRequested_.store(false);
    download_ =
        std::make_unique<download::RamDownload>(*downloadPort_, txEmptySeen_, port_.OutBufSize());
    endNoted_ = false;
    aborted_ = false;
    download_->Begin(kind);
    Report();
}

void DownloadDriver::Start(const std::string& path) {
    // Only a download waiting for its file is started; early or repeated calls are ignored.
    if (!download_ || download_->GetState() != State::AwaitingFile) {
        return;
    }
    download_->Start(path);
    // The transfer is logged as begun only if the engine actually moved into Sending.
    if (log_ && download_->GetState() == State::Sending) {
        log_->TransferBegan(commands::DownloadBaseName(path), download_->Progress().total);
    }
    qCDebug(lcSession) << "download of" << download_->Progress().total << "bytes in"
                       << download_->BlockCount() << "blocks";
    Report();
    ArmTimer();
}

void DownloadDriver::Cancel() {
    if (download_ && download_->GetState() == State::AwaitingFile) {
        download_->Cancel();
        Report();
    }
}

void DownloadDriver::Poll() {
    if (!download_ || download_->GetState() != State::Sending) {
        return;
    }
    // A pending stop request is carried out here, on the writer's thread, at the next poll.
    if (stopRequested_.load()) {
        Stop();
        return;
    }
    const int before = download_->BlocksSent();
    download_->Poll();
    if (download_->BlocksSent() != before) {
        qCDebug(lcSession) << "block" << download_->BlocksSent() << "of" << download_->BlockCount();
    }
    // Idle polls stay quiet: a report goes out only when a block was sent or the engine stopped
    // running.
    if (download_->BlocksSent() != before || !download_->Running()) {
        Report();
    }
    ArmTimer();
}

void DownloadDriver::Stop() {
    if (download_ && download_->GetState() == State::Sending) {
        download_->Stop();
        // download_ exists only after Begin, which creates timer_ first, so timer_ is never null
        // here.
        timer_->stop();
        Report();
    }
}

void DownloadDriver::Abort(const std::string& reason) {
    if (download_ && download_->Running()) {
        download_->Abort(reason);
        aborted_ = true;
        Report(); // the timer, if it fires, finds nothing to do
    }
}

// Sets the flag the engine reads and posts Poll, so a drained transmitter advances the download
// without waiting for the timer.
void DownloadDriver::TxEmpty() {
    txEmptySeen_.store(true);
    writer_.Post([this] { Poll(); });
}

void DownloadDriver::Report() {
    DownloadReport report;
    report.download = id_;
    report.state = download_->GetState();
    report.blocksSent = download_->BlocksSent();
    report.blockCount = download_->BlockCount();
    // OnTheLine gets the bytes the driver still holds and the line rate in bit/s.
    report.progress = download::OnTheLine(download_->Progress(), port_.OutputQueued(),
                                          serial::BaudRateValue(port_.BaudRate()));
    report.error = download_->ErrorText();
    report.portLost = download_->PortLost();
    // The end is noted in the log before the report is handed on.
    NoteEnd();
    report_(report);
}

void DownloadDriver::NoteEnd() {
    using sessionlog::TransferEnd;
    const State state = download_->GetState();
    // endNoted_ makes each download log its end once, however many reports follow; Begin clears
    // it.
    if (endNoted_ || state == State::Idle || state == State::AwaitingFile ||
        state == State::Sending) {
        return;
    }
    endNoted_ = true;
    if (!log_) {
        return;
    }
    switch (state) {
    case State::Done:
        log_->TransferEnded(TransferEnd::Done);
        break;
    case State::Cancelled:
        log_->TransferEnded(TransferEnd::Cancelled);
        break;
    case State::Stopped:
        log_->TransferEnded(TransferEnd::Stopped);
        break;
    default:
        // Any other end state counts as a lost line when Abort ended it or the port went,
        // otherwise as a failure with the engine's error text.
        if (aborted_ || download_->PortLost()) {
            log_->TransferEnded(TransferEnd::LineLost);
        } else {
            log_->TransferEnded(TransferEnd::Failed, download_->ErrorText());
        }
        break;
    }
}

void DownloadDriver::ArmTimer() {
    const auto at = download_->Running() ? download_->WakeAt() : std::nullopt;
    if (!at) {
        timer_->stop();
        return;
    }
    using namespace std::chrono;
    // One millisecond past it: the engine acts only once the time has come.
    const auto left =
        ceil<milliseconds>(*at - download::RamDownload::Clock::now()) + milliseconds(1);
    // Clamped at 0, so a wake time already past fires at once; with 3.2 ms left, ceil gives 4,
    // plus 1, so the timer runs 5 ms.
    timer_->start(static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
}

} // namespace session
