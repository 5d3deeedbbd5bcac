// One RAM download: opening command, header, the file in port-sized blocks
// each paced by the port's transmit-empty event, end marker, closing
// commands. Event-driven so the window stays responsive between blocks:
//
//   Begin(kind)      writes the opening command          -> AwaitingFile
//   Cancel()         the operator picked no file          -> Cancelled
//   Start(path)      opens the file, checks its name, writes the header
//                                                         -> Sending
//   Poll()           on every transmit-empty notification and at WakeAt():
//                    writes the next block once the port has reported the
//                    previous write drained and kBlockPause has passed since
//                    it did; after the last block writes the end marker and
//                    the closing commands at once        -> Done;
//                    past the drain limit without the flag -> Failed
//   Stop()           the operator ends it between blocks  -> Stopped
//
// Any failure (name, file, read, write, time limit) ends in Failed with
// ErrorText(); the file is closed on every path before the call returns.
// Nothing is written after a failure, a cancel or a stop.
//
// Threads: txEmptySeen may be set from any thread (the port's worker sets it
// at each transmit-empty event); everything else is for one thread, the one
// that writes to the port. Calls that do not fit the state (Poll while
// waiting for a file, Poll after the end) do nothing; Begin, Start and
// Cancel out of order throw std::logic_error.
#pragma once

#include "commands/DownloadCommands.h"
#include "download/BlockPlan.h"
#include "download/DownloadFile.h"
#include "download/TransferProgress.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace download {

// The line rests at least this long between a drained write and the next
// block (the header counts as the write before block 0). A write returns
// as soon as the driver has taken the bytes, so the rest is counted from
// the port's report that they have left, not from the write.
inline constexpr std::chrono::milliseconds kBlockPause{10};

// A write failed because the port's device has gone (cable pulled): what
// the operator needs to hear about is the loss, not the write.
class PortGone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The port as a download sees it.
class DownloadPort {
public:
    virtual ~DownloadPort() = default;
    // Writes all of bytes, returning once the port has taken them; empty
    // bytes send nothing. A failure throws an exception derived from
    // std::exception whose what() is shown to the operator; PortGone when
    // the device has gone.
    virtual void Write(std::string_view bytes) = 0;
};

class RamDownload {
public:
    using Clock = std::chrono::steady_clock;
    enum class State { Idle, AwaitingFile, Sending, Done, Cancelled, Stopped, Failed };

    // outBufSize: the port's output buffer size, the block size. The flag
    // is cleared just before each paced write (header and blocks); only an
    // event after that clear lets the next block go. now: the clock for the
    // pause between blocks, the drain limit and the rate.
    RamDownload(DownloadPort& port, std::atomic<bool>& txEmptySeen, int outBufSize,
                std::function<Clock::time_point()> now = Clock::now);
    ~RamDownload() = default;
    RamDownload(const RamDownload&) = delete;
    RamDownload& operator=(const RamDownload&) = delete;

    // Idle only. Writes the opening command of kind.
    void Begin(commands::DownloadKind kind);
    // AwaitingFile only. Sends nothing more.
    void Cancel();
    // AwaitingFile only. Opens path (regular files only), refuses a name the
    // header cannot carry (commands::DownloadNameFault) and writes the
    // header.
    void Start(const std::string& path);
    // Sending only, otherwise nothing.
    void Poll();
    // Sending only, otherwise nothing: ends the transfer where it stands.
    // The block already written is the last one; no end marker or closing
    // command follows, and the file is closed.
    void Stop();
    // Ends a running download as failed with reason (the port went away);
    // nothing more is written. Does nothing once finished.
    void Abort(const std::string& reason);
    // Failed because the port went away: Abort, or a write that threw
    // PortGone.
    bool PortLost() const { return portLost_; }

    State GetState() const { return state_; }
    // AwaitingFile or Sending: the port belongs to the download.
    bool Running() const { return state_ == State::AwaitingFile || state_ == State::Sending; }
    // Known once Start has opened the file; 0 before.
    int BlockCount() const { return plan_ ? plan_->blockCount : 0; }
    int BlocksSent() const { return blocksSent_; }
    // While Sending: when Poll next has something to do without a new
    // transmit-empty event: the end of the pause once the drain has been
    // seen, else the drain limit of the last write. A timer that calls Poll
    // at this point suffices.
    std::optional<Clock::time_point> WakeAt() const;
    // Data bytes handed to the port so far, the file size, and the rate
    // measured over the blocks already drained (none before block 1).
    TransferProgress Progress() const;
    // Failed: what went wrong, for the operator. Empty otherwise.
    const std::string& ErrorText() const { return error_; }

private:
    void Expect(State state, const char* call) const;
    void SendNextBlock(Clock::time_point now);
    void Finish();
    void PacedWrite(std::string_view bytes);
    void Fail(const std::string& text);
    void Fail(const std::exception& error);

    DownloadPort& port_;
    std::atomic<bool>& txEmptySeen_;
    int outBufSize_;
    std::function<Clock::time_point()> now_;

    State state_ = State::Idle;
    DownloadFile file_;
    std::optional<BlockPlan> plan_;
    int blocksSent_ = 0;
    Clock::time_point deadline_{};
    std::optional<Clock::time_point> drainedAt_; // first Poll that saw the flag
    Clock::time_point firstBlockAt_{};
    std::optional<double> bytesPerSecond_;
    std::size_t lastWriteSize_ = 0;
    std::string error_;
    bool portLost_ = false;
};

} // namespace download
