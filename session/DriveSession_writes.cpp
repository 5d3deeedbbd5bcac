// Everything that goes on the line: the owners' writes through the gate, the
// speed change, and the RAM download, all from the writer thread.
#include "commands/RateCommands.h"
#include "serial/EComPort.h"
#include "serial/PortList.h"
#include "session/Diagnostics.h"
#include "session/DriveSession.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace session {

Refusal DriveSession::Write(Owner owner, std::string bytes) {
    if (bytes.empty()) {
        return Refusal::None;
    }
    if (!port_.IsOpen()) {
        throw serial::EComPort(serial::PortError::Write, serial::texts::kWriteFailed);
    }
    std::vector<std::string> writes;
    writes.push_back(std::move(bytes));
    return PostWrites(owner, std::move(writes));
}

void DriveSession::Send(const commands::Writes& writes) {
    if (!port_.IsOpen()) {
        throw serial::EComPort(serial::PortError::Write, serial::texts::kWriteFailed);
    }
    switch (PostWrites(Owner::Operator, writes)) {
    case Refusal::None:
        return;
    case Refusal::DownloadOwns:
        throw std::runtime_error("正在下载，请等待传输结束");
    case Refusal::ScriptOwns:
        throw std::runtime_error("脚本正在运行，请先停止脚本");
    case Refusal::NotOpen:
    case Refusal::QueueFull:
        throw serial::EComPort(serial::PortError::Write, serial::texts::kWriteFailed);
    }
}

namespace {

// Counts a job of writes from its posting until it starts, or until the
// writer destroys it unrun (dropped).
class WriteTicket {
public:
    explicit WriteTicket(std::atomic<int>& waiting) : waiting_(waiting) { ++waiting_; }
    ~WriteTicket() { Settle(); }
    WriteTicket(const WriteTicket&) = delete;
    WriteTicket& operator=(const WriteTicket&) = delete;
    void Settle() {
        if (!settled_.exchange(true)) {
            --waiting_;
        }
    }

private:
    std::atomic<int>& waiting_;
    std::atomic<bool> settled_{false};
};

} // namespace

Refusal DriveSession::PostWrites(Owner owner, std::vector<std::string> writes,
                                 std::optional<serial::TBaudRate> retune) {
    if (const Refusal refusal = gate_.Check(owner); refusal != Refusal::None) {
        qCDebug(lcSession) << "refused a write of" << OwnerName(owner).data() << ":"
                           << RefusalName(refusal).data();
        return refusal;
    }
    auto ticket = std::make_shared<WriteTicket>(writesWaiting_);
    const bool queued = writer_.Post(
        [this, ticket, writes = std::move(writes), retune, log = log_, dtr = dtr_, rts = rts_] {
            // Posted before the operator heard of a failed write: it was meant
            // to follow that write, so it goes the way of the writes behind it.
            ticket->Settle();
            if (writeFailed_.load()) {
                return;
            }
            lastWriteFailed_.store(false);
            try {
                if (retune) {
                    port_.SetBaudRate(*retune);
                    if (log) {
                        log->LineSettingsChanged(std::to_string(serial::BaudRateValue(*retune)),
                                                 dtr, rts);
                    }
                }
                for (const std::string& write : writes) {
                    port_.SendText(write);
                }
            } catch (const std::exception& e) {
                writeFailed_.store(true);
                lastWriteFailed_.store(true);
                writer_.Drop(); // what was queued behind it was meant to follow it
                const QString text = QString::fromStdString(e.what());
                ToUi([this, text] {
                    writeFailed_.store(false);
                    emit WriteFailed(text);
                });
            }
        },
        owner == Owner::Remote ? kRemoteShare : kWriteQueueJobs);
    return queued ? Refusal::None : Refusal::QueueFull;
}

void DriveSession::AfterWrites(std::function<void()> then) {
    WhenWritten([this, then = std::move(then)] { ToUi(then); });
}

void DriveSession::WhenWritten(std::function<void()> then) {
    // A job like the writes, so it shares their fate: dropped behind a
    // failed one.
    if (!writer_.Post([this, then = std::move(then)] {
            if (!writeFailed_.load()) {
                then();
            }
        })) {
        throw serial::EComPort(serial::PortError::Write, serial::texts::kWriteFailed);
    }
}

bool DriveSession::Drain(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    struct Reached {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto reached = std::make_shared<Reached>();
    const bool queued = writer_.Post([reached] {
        std::lock_guard lock(reached->mutex);
        reached->finished = true;
        reached->done.notify_all();
    });
    if (!queued) {
        return false;
    }
    {
        std::unique_lock lock(reached->mutex);
        if (!reached->done.wait_until(lock, deadline, [&] { return reached->finished; })) {
            return false;
        }
    }
    while (port_.IsOpen() && port_.OutputQueued() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

RateChange DriveSession::ConfirmRate(const QString& text, std::string_view bytes,
                                     const std::function<void(RateChange)>& announce, Owner by) {
    if (text == rateText_) {
        return RateChange::Same;
    }
    if (port_.IsOpen() && gate_.Check(by) != Refusal::None) {
        return RateChange::Refused;
    }
    rateText_ = text;
    // While disconnected the box only picks the rate of the next connect.
    if (!port_.IsOpen()) {
        return RateChange::Noted;
    }
    commands::Writes writes = commands::rateChange(bytes);
    // Retune only to a rate the drive is told to take: at any other the link
    // would be lost. "/T" goes out all the same.
    const bool driveTold = writes.size() > 1;
    const auto rate = serial::BaudRateFromText(text.toStdString());
    const bool retune = driveTold && rate;
    if (announce) {
        announce(retune ? RateChange::Retuned : RateChange::NotRetuned);
    }
    PostWrites(by, std::move(writes),
               retune ? std::optional<serial::TBaudRate>(*rate) : std::nullopt);
    return retune ? RateChange::Retuned : RateChange::NotRetuned;
}

Refusal DriveSession::ClaimForScript() {
    return gate_.ClaimForScript();
}

void DriveSession::ReleaseScript() {
    gate_.ReleaseScript();
    if (gate_.Free()) {
        emit LineFreed();
    }
}

Refusal DriveSession::BeginDownload(commands::DownloadKind kind, Owner by) {
    if (const Refusal refusal = gate_.Check(by); refusal != Refusal::None) {
        return refusal;
    }
    if (const Refusal refusal = gate_.ClaimForDownload(); refusal != Refusal::None) {
        return refusal;
    }
    phase_ = Phase::AwaitingFile;
    SetState(LinkState::Downloading);
    const unsigned id = ++downloadId_;
    writer_.Post([this, kind, id] { driver_.Begin(kind, id); });
    return Refusal::None;
}

void DriveSession::StartDownload(const std::string& path) {
    if (phase_ != Phase::AwaitingFile) {
        return;
    }
    phase_ = Phase::Starting;
    writer_.Post([this, path] { driver_.Start(path); });
}

void DriveSession::CancelDownload() {
    if (phase_ != Phase::AwaitingFile) {
        return;
    }
    writer_.Post([this] { driver_.Cancel(); });
    EndDownload({download::RamDownload::State::Cancelled, {}, false});
}

void DriveSession::StopDownload() {
    if (phase_ != Phase::Sending) {
        return;
    }
    // No block starts from here; the one on the line, if any, is the last.
    driver_.RequestStop();
    writer_.Post([this] { driver_.Stop(); });
    qCDebug(lcSession) << "download stopped";
    EndDownload({download::RamDownload::State::Stopped, {}, false});
}

void DriveSession::AbortDownload(const QString& reason) {
    if (phase_ == Phase::None) {
        return;
    }
    driver_.RequestStop();
    {
        // Between two writes: the driver is ours for the moment.
        auto quiet = writer_.Quiesce();
        driver_.Abort(reason.toStdString());
    }
    EndDownload({download::RamDownload::State::Failed, reason.toStdString(), true});
}

void DriveSession::OnDownloadReport(const DownloadReport& report) {
    using State = download::RamDownload::State;
    if (phase_ == Phase::None || report.download != downloadId_) {
        return; // ended here already (stopped, cancelled, lost), or a late one of the last
    }
    if (report.state == State::Sending) {
        phase_ = Phase::Sending;
    }
    if (report.state == State::Sending || report.blockCount > 0) {
        emit DownloadProgress(report.blocksSent, report.blockCount, report.progress);
    }
    if (report.state != State::Sending && report.state != State::AwaitingFile) {
        EndDownload({report.state, report.error, report.portLost});
        // The worker reports the loss too, but later; the first report
        // counts and the second finds the port closed.
        if (report.portLost) {
            PortLost(true, QString::fromStdString(
                               serial::DeviceLostText(serial::DevicePath(port_.Port()))));
        }
    }
}

void DriveSession::EndDownload(const DownloadEnd& end) {
    phase_ = Phase::None;
    gate_.Release();
    SetState(port_.IsOpen() ? LinkState::Connected : LinkState::Idle);
    emit DownloadEnded(end);
    if (gate_.Free()) {
        emit LineFreed();
    }
}

} // namespace session
