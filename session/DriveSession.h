// One drive session: the port, the link's state, the writes and who may make
// them, the session log, the reconnect after a cable pull, the RAM download
// and the speed change. Requests come in as plain values; results go out as
// signals. Qt Core only: the windows are a view of it.
//
// Thread map (each thread, what it owns; how its work reaches the UI thread)
// - UI thread: this object, the link's state, the write gate's claims, the
//   reconnect timers, the session log's lifecycle. Every call below is for
//   the UI thread and every signal is emitted on it.
// - Port worker (serial/TComThread): reads the port, raises line events;
//   owns the read side of the descriptor.
// - Modem-line waiter (serial/ModemLineWatcher): waits for CTS/DSR/RLSD and
//   wakes the worker; owns nothing else.
// - Line writer (session/LineWriter): every write to the port, the speed
//   retune that must follow the writes before it, and the RAM download
//   (session/DownloadDriver) with its pacing timer. The UI thread never
//   waits for a write; only opening and closing the port hold the writer
//   between two jobs (LineWriter::Quiesce).
// - Session-log writer (sessionlog/SessionLog): the log's files.
// - Simulated drive (tools/drive-sim, --simulate only): the far end of a
//   pseudo-terminal; it reaches us only through the port.
// - Command script (script/ScriptRun, while one runs): the Lua state. Its
//   calls run on the UI thread (queued); it waits in its mailbox, which the
//   worker fills with received bytes (a fan-out observer) and the writer
//   with "written" (WhenWritten). It never touches the session itself.
// ONE way to the UI thread: ToUi(), the ordered hand-over queue of the
// received text (serial/ReceivePath). Line events, the loss, download
// reports, write and log failures all travel in it, so each arrives after
// the text that came before it.
//
// The line-tap fan-out (session/LineFanout) sees every byte on the line in
// order, from the worker and the writer; the session log is one observer,
// the socket server's feed (session/RemoteService.h) another.
#pragma once

#include "download/RamDownload.h"
#include "serial/ComPortTypes.h"
#include "serial/ReceivePath.h"
#include "serial/TBComPort.h"
#include "session/DownloadDriver.h"
#include "session/LineFanout.h"
#include "session/LineLink.h"
#include "session/LineWriter.h"
#include "session/WriteGate.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sessionlog {
class SessionLog;
}

namespace session {

enum class LinkState { Idle, Connected, LostWaiting, Downloading };

struct ConnectRequest {
    std::string port; // a name under /dev or an absolute path
    serial::TBaudRate rate = serial::TBaudRate::br9600;
    bool log = true;       // false: --no-log
    std::string logFolder; // where the session log goes
    // Set when the log goes somewhere unusual (root with another user's
    // home): the log is then named by its whole path; with an empty folder,
    // why no log is kept.
    std::string logNote;
};

// Where the device that was lost is now, as the port list knows it.
struct Located {
    QString port;  // what to open
    QString shown; // how the operator sees it, for the status line and log
};

// The port list, as the reconnect needs it; the window supplies it.
class PortFinder {
public:
    virtual ~PortFinder() = default;
    // At the loss: the identity to wait for, or empty when the device cannot
    // be told from another one (then nothing is waited for).
    virtual QString WaitableIdentity() = 0;
    // The device of identity when it is listed once and present; nothing
    // otherwise (not back yet, or back twice).
    virtual std::optional<Located> Locate(const QString& identity) = 0;
};

// What a confirmed text of the speed box did.
enum class RateChange {
    Same,       // the text in force: nothing
    Noted,      // disconnected: the rate of the next connect
    Retuned,    // the drive was told and the port follows
    NotRetuned, // no command makes the drive take it; "/T" went all the same
    Refused,    // a download owns the line: nothing changes
};

struct DownloadEnd {
    download::RamDownload::State state;
    std::string error;     // Failed: for the operator
    bool portLost = false; // Failed because the device went away
};

class DriveSession : public QObject, public LineLink {
    Q_OBJECT
public:
    explicit DriveSession(QObject* parent = nullptr);
    // Closes the port, then the log.
    ~DriveSession() override;

    // The port component, for probes in tests and the calls of windows that
    // do not write. Writes go through Write.
    serial::TBComPort& Port() { return port_; }
    LinkState State() const { return state_; }
    bool IsOpen() const override { return port_.IsOpen(); }
    // The dialogs' writes, as the operator's, in one job, as Write queues
    // them: a failure on the line ends them there and comes as WriteFailed.
    // Raises EComPort while closed or when the queue is full, and
    // std::runtime_error while a download owns the line.
    void Send(const commands::Writes& writes) override;

    void SetPortFinder(PortFinder* finder) { finder_ = finder; }
    void SetReconnectWindow(int ms) { reconnectEnd_.setInterval(ms); }

    // --- Connection ---
    // Opens the port and starts the log. Raises EComPort (the port's text)
    // and leaves the session idle on failure; a log that cannot start is
    // reported by LogFailed later, and the connection goes on. Returns the
    // log's file name (empty: none).
    QString Connect(const ConnectRequest& request);
    // Drops the writes not yet started, closes the port and the log. Raises
    // EComPort when the port refuses to close (it stays connected).
    void Disconnect();
    void SetDTR(bool on);
    void SetRTS(bool on);
    // Bits of serial/ComPortTypes.h; 0 while closed.
    int ModemLines();

    // --- Writes ---
    // Queues bytes for the line in owner's name and returns at once. A
    // failure on the line is reported by WriteFailed (the port's text); the
    // writes queued behind the failed one, and those queued before that
    // report arrives, are dropped. Raises EComPort "Ошибка записи в порт"
    // while closed; returns the reason when the gate or the full queue
    // refuses (nothing queued). Owner::Remote finds the queue full at half
    // its size, so that a flood from other programs leaves the operator room.
    Refusal Write(Owner owner, std::string bytes);
    // Waits, at most limit, until every write queued so far has been handed
    // to the port and the port's driver holds none of it any more: a close
    // discards what the driver still holds. Blocks the UI thread: for an end
    // without a window. True when all went out in time.
    bool Drain(std::chrono::milliseconds limit);
    // Runs then on the UI thread once every write queued before has gone
    // out; never when one of them failed or they were dropped (disconnect).
    // Raises EComPort "Ошибка записи в порт" when the queue is full.
    void AfterWrites(std::function<void()> then) override;
    // The same on the writer thread, at once: then must be brief and safe
    // on any thread (a script's thread waits on it, not the window).
    void WhenWritten(std::function<void()> then);
    // The speed box's confirmed text and its bytes for the drive; the
    // writes (and the retune before them) go out in order with the writes
    // queued before, as Write sends them (a failure comes as WriteFailed).
    // announce, when given, hears a Retuned or NotRetuned outcome
    // before anything goes out. by: whose change it is (a script's while it
    // holds the line); Refused while another owner has the line.
    RateChange ConfirmRate(const QString& text, std::string_view bytes,
                           const std::function<void(RateChange)>& announce = {},
                           Owner by = Owner::Operator);
    // The speed box's text at its last applied change.
    const QString& RateText() const { return rateText_; }
    void SetRateText(const QString& text) { rateText_ = text; }

    // --- Who holds the line ---
    // Refusal::None when owner may write now (the gate's answer; the queue
    // may still be full).
    Refusal MayWrite(Owner owner) const { return gate_.Check(owner); }
    // A script takes the line until ReleaseScript: the operator's and the
    // socket's writes are refused meanwhile. The refusal of the holder when
    // a download or another script has it.
    Refusal ClaimForScript();
    // LineFreed follows when no download holds the line either.
    void ReleaseScript();

    // --- RAM download (the gate gives it the line) ---
    // Writes the opening command in by's name (the operator, or a script
    // that holds the line). The refusal of the holder while a download or
    // another owner's script has the line.
    Refusal BeginDownload(commands::DownloadKind kind, Owner by = Owner::Operator);
    // The operator's file; the header and the blocks follow, paced.
    void StartDownload(const std::string& path);
    // No file chosen: ends as Cancelled, sending nothing more.
    void CancelDownload();
    // Ends as Stopped: the block on the line is the last one.
    void StopDownload();
    // From the opening command to the end.
    bool DownloadRunning() const { return phase_ != Phase::None; }
    // Sending blocks (the header has gone): "停止" applies.
    bool DownloadSending() const { return phase_ == Phase::Sending; }
    // The port reported its transmitter empty (tests call it for a port
    // whose driver is scripted); any thread.
    void TxEmpty() { driver_.TxEmpty(); }

    // --- Received text ---
    void SetAddLf(bool on) { receive_->SetAddLf(on); }
    void SetLineLimit(std::size_t lines) { receive_->SetLineLimit(lines); }
    // Skips carry their bytes from now on (tests that check every byte).
    void KeepSkipped() { receive_->SetKeepSkipped(true); }
    // Runs the line events handed over now, ahead of the text before them.
    void RunEventsNow() { receive_->RunEventsNow(); }

    // --- Observers of the line ---
    LineFanout& Tap() { return *fanout_; }
    // The log of the connection, also across a gap; null while idle.
    sessionlog::SessionLog* Log() const { return log_.get(); }
    // Runs note on the log after the writes queued so far, on the writer
    // thread, so that it lands right after their bytes (at once when the
    // queue is full). Nothing while there is no log.
    void NoteAfterWrites(std::function<void(sessionlog::SessionLog&)> note);

    // --- Reconnect ---
    bool ReconnectPending() const { return lost_.has_value(); }
    // The operator connects, or chooses another port: the wait ends.
    void CancelReconnect();
    // The port list changed: the device may be back.
    void TryReconnect();

    // The one way work of other threads reaches the UI thread (see above).
    void ToUi(std::function<void()> work) { receive_->HandOver(std::move(work)); }

signals:
    void StateChanged(session::LinkState state);
    // Every received byte in order, as the consoles hold it and show it.
    void Received(const serial::HeldText& held, const QString& shown);
    void Skipped(const serial::SkippedText& skipped);
    // A modem input line changed (MS_CTS_ON, MS_DSR_ON or MS_RLSD_ON).
    void LineChanged(int line, bool on);
    // The port went away and is closed; waiting says whether the session
    // waits for the same device. deviceGone: the device left, as opposed to
    // a failure of the worker.
    void Lost(const QString& message, bool deviceGone, bool waiting);
    // Back after a loss, on the port shown, at the same rate and lines.
    void Resumed(const QString& shown);
    void ReconnectAbandoned();
    void DownloadProgress(int blocksSent, int blockCount,
                          const download::TransferProgress& progress);
    void DownloadEnded(const session::DownloadEnd& end);
    // Nobody holds the line any more (a download or a script ended): the
    // owners that were refused may write again.
    void LineFreed();
    // A write failed on the line (the port's text): the writes after it
    // were dropped.
    void WriteFailed(const QString& message);
    void LogFailed(const QString& message);

private:
    // Writes queued at most: a download has at most a poll or two queued, an
    // operator a few commands; more means the far end stopped taking bytes.
    static constexpr std::size_t kWriteQueueJobs = 256;
    // Other programs' lines may fill half of it: however fast they send, the
    // operator's writes find room.
    static constexpr std::size_t kRemoteShare = kWriteQueueJobs / 2;

    enum class Phase { None, AwaitingFile, Starting, Sending };
    struct LostPort {
        QString identity;
        serial::TBaudRate rate;
        bool dtr;
        bool rts;
        QString rateText;
    };

    void WirePort();
    void SetState(LinkState state);
    void PortLost(bool deviceGone, const QString& message);
    void ClosePortQuietly();
    void StopReconnect();
    void OnDownloadReport(const DownloadReport& report);
    void EndDownload(const DownloadEnd& end);
    void AbortDownload(const QString& reason);
    Refusal PostWrites(Owner owner, std::vector<std::string> writes,
                       std::optional<serial::TBaudRate> retune = std::nullopt);
    void StartLog(const ConnectRequest& request);
    void CloseLog();
    // The line\'s rate and levels into the log after a change of them.
    void NoteLineSettings();

    // Before the writer, whose jobs use them to the end.
    // From a failed write until its report reaches the UI thread: the writes
    // posted meanwhile are dropped on the writer thread.
    std::atomic<bool> writeFailed_{false};
    // Jobs of writes posted and not yet started or dropped: those a loss cuts
    // off are reported as failed, as a write to a gone device is, unless
    // the last job that ran failed (its report speaks for them).
    std::atomic<int> writesWaiting_{0};
    std::atomic<bool> lastWriteFailed_{false};
    serial::TBComPort port_;
    std::shared_ptr<LineFanout> fanout_;
    serial::ReceivePath* receive_; // a child: outlives the port's worker
    DownloadDriver driver_;
    LineWriter writer_; // after the driver and the port: its jobs use them
    WriteGate gate_;
    PortFinder* finder_ = nullptr;

    LinkState state_ = LinkState::Idle;
    Phase phase_ = Phase::None;
    unsigned downloadId_ = 0; // the download whose reports count
    bool dtr_ = true;
    bool rts_ = true;
    QString rateText_;
    std::optional<LostPort> lost_;
    QTimer reconnectEnd_;
    QTimer reconnectRetry_;
    std::shared_ptr<sessionlog::SessionLog> log_;
    std::shared_ptr<TapObserver> logObserver_;
};

} // namespace session
