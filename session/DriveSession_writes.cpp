// Everything that goes on the line: the owners' writes through the gate, the
// speed change, and the RAM download, all from the writer thread.
#include "commands/RateCommands.h"
#include "serial/EComPort.h"
#include "serial/PortList.h"
#include "session/Diagnostics.h"
#include "session/DriveSession.h"

#include <chrono>
#include <condition_variable>
#include <exception>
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

namespace {

// How long a caller waits to hear how its writes went. A write the far end
// takes at once (nearly all) is known well within it, so a failure ends
// the caller's handler there, as a failed write always did; past it the
// writes go on in the background and a failure comes as WriteFailed.
constexpr auto kOutcomeWait = std::chrono::milliseconds(200);

// The outcome of one job of writes, shared by the caller and the writer.
struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool callerGone = false; // the caller stopped waiting
    std::exception_ptr failure;
};

} // namespace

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

Refusal DriveSession::PostWrites(Owner owner, std::vector<std::string> writes,
                                 std::optional<serial::TBaudRate> retune) {
    if (const Refusal refusal = gate_.Check(owner); refusal != Refusal::None) {
        qCDebug(lcSession) << "refused a write of" << OwnerName(owner).data() << ":"
                           << RefusalName(refusal).data();
        return refusal;
    }
    auto outcome = std::make_shared<Outcome>();
    const bool queued = writer_.Post(
        [this, outcome, writes = std::move(writes), retune, log = log_, dtr = dtr_, rts = rts_] {
            std::exception_ptr failure;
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
            } catch (const std::exception&) {
                // What was queued behind a failed write was meant to follow it.
                writer_.Drop();
                failure = std::current_exception();
            }
            std::unique_lock lock(outcome->mutex);
            outcome->finished = true;
            outcome->failure = failure;
            if (failure && outcome->callerGone) {
                lock.unlock();
                QString text;
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& e) {
                    text = QString::fromStdString(e.what());
                }
                ToUi([this, text] { emit WriteFailed(text); });
            }
            outcome->done.notify_all();
        });
    if (!queued) {
        return Refusal::QueueFull;
    }
    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, kOutcomeWait, [&] { return outcome->finished; })) {
        outcome->callerGone = true;
        return Refusal::None;
    }
    if (outcome->failure) {
        std::rethrow_exception(outcome->failure);
    }
    return Refusal::None;
}

bool DriveSession::Drain(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto reached = std::make_shared<Outcome>();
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
    while (port_.IsOpen() && port_.OutputPending() > 0) {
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
