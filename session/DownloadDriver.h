// The RAM download run where the writes go out: on the writer thread, so the
// window stays live however long the far end takes over a block. It wraps
// download::RamDownload, polls it at each transmit-empty event and at the
// time the engine names, and reports each change of progress or state.
//
// Thread contract
// - Begin, Start, Cancel, Poll, Stop: the writer thread only (posted there
//   by the session). Abort: any thread holding the writer quiet
//   (LineWriter::Quiesce), so that no job runs meanwhile.
// - TxEmpty, RequestStop: any thread. After RequestStop no block starts: the
//   block being written, if any, is the last one.
// - The report callback runs on the writer thread; the session hands it on
//   to the UI thread.
#pragma once

#include "download/RamDownload.h"
#include "session/LineWriter.h"
#include "sessionlog/SessionLog.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace serial {
class TBComPort;
}

namespace session {

struct DownloadReport {
    unsigned download = 0; // which download, as Begin was told
    download::RamDownload::State state = download::RamDownload::State::Idle;
    int blocksSent = 0;
    int blockCount = 0;
    download::TransferProgress progress; // as the line carries it (OnTheLine)
    std::string error;                   // Failed: for the operator
    bool portLost = false;               // Failed because the device went away
};

class DownloadDriver {
public:
    DownloadDriver(serial::TBComPort& port, LineWriter& writer,
                   std::function<void(const DownloadReport&)> report);
    ~DownloadDriver();
    DownloadDriver(const DownloadDriver&) = delete;
    DownloadDriver& operator=(const DownloadDriver&) = delete;

    // id tells this download's reports from a late one of the last.
    void Begin(commands::DownloadKind kind, unsigned id);
    void Start(const std::string& path);
    void Cancel();
    void Poll();
    void Stop();
    void Abort(const std::string& reason);

    // The log that keeps each transfer as one note; null: none. Only while
    // the writer is quiet (LineWriter::Quiesce).
    void SetLog(std::shared_ptr<sessionlog::SessionLog> log) { log_ = std::move(log); }

    void TxEmpty();
    void RequestStop() { stopRequested_.store(true); }

private:
    class Port;
    void Report();
    // The transfer's end into the log, once per download.
    void NoteEnd();
    void ArmTimer();

    serial::TBComPort& port_;
    LineWriter& writer_;
    std::function<void(const DownloadReport&)> report_;
    std::atomic<bool> txEmptySeen_{false};
    std::atomic<bool> stopRequested_{false};
    std::unique_ptr<Port> downloadPort_;
    std::unique_ptr<download::RamDownload> download_; // writer thread
    QTimer* timer_ = nullptr;                         // made on the writer thread
    std::shared_ptr<sessionlog::SessionLog> log_;
    bool endNoted_ = true;
    unsigned id_ = 0;
    bool aborted_ = false; // ended by the loss of the line
};

} // namespace session
