// One RAM download: opening command, header, the file in port-sized blocks
// each paced by the port's transmit-empty event, end marker, closing
// commands. Event-driven so the window stays responsive between blocks:
//
//   Begin(kind)      writes the opening command          -> AwaitingFile
//   Cancel()         the operator picked no file          -> Cancelled
//   Start(path)      opens the file, writes the header    -> Sending
//   Poll()           on every transmit-empty notification and on a timer:
//                    writes the next block once the flag says the previous
//                    write has drained; after the last block writes the end
//                    marker and the closing commands at once -> Done;
//                    past Deadline() without the flag       -> Failed
//
// Any failure (file, read, write, time limit) ends in Failed with
// ErrorText(); the file is closed on every path before the call returns.
// Nothing is written after a failure or a cancel.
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

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace download {

// The port as a download sees it.
class DownloadPort {
public:
    virtual ~DownloadPort() = default;
    // Writes all of bytes, returning once the port has taken them; empty
    // bytes send nothing. A failure throws an exception derived from
    // std::exception whose what() is shown to the operator.
    virtual void Write(std::string_view bytes) = 0;
};

class RamDownload {
public:
    using Clock = std::chrono::steady_clock;
    enum class State { Idle, AwaitingFile, Sending, Done, Cancelled, Failed };

    // outBufSize: the port's output buffer size, the block size. The flag
    // is cleared just before each paced write (header and blocks); only an
    // event after that clear lets the next block go. now: the clock for the
    // drain limit.
    RamDownload(DownloadPort& port, std::atomic<bool>& txEmptySeen, int outBufSize,
                std::function<Clock::time_point()> now = Clock::now);
    ~RamDownload() = default;
    RamDownload(const RamDownload&) = delete;
    RamDownload& operator=(const RamDownload&) = delete;

    // Idle only. Writes the opening command of kind.
    void Begin(commands::DownloadKind kind);
    // AwaitingFile only. Sends nothing more.
    void Cancel();
    // AwaitingFile only. Opens path (regular files only) and writes the header.
    void Start(const std::string& path);
    // Sending only, otherwise nothing.
    void Poll();
    // Ends a running download as failed with reason (the port went away);
    // nothing more is written. Does nothing once finished.
    void Abort(const std::string& reason);

    State GetState() const { return state_; }
    // AwaitingFile or Sending: the port belongs to the download.
    bool Running() const { return state_ == State::AwaitingFile || state_ == State::Sending; }
    // Known once Start has opened the file; 0 before.
    int BlockCount() const { return plan_ ? plan_->blockCount : 0; }
    int BlocksSent() const { return blocksSent_; }
    // While Sending: when the last write will be given up on if the port
    // has not drained it. A timer that calls Poll at this point suffices.
    std::optional<Clock::time_point> Deadline() const;
    // Failed: what went wrong, for the operator. Empty otherwise.
    const std::string& ErrorText() const { return error_; }

private:
    void Expect(State state, const char* call) const;
    void SendNextBlock();
    void Finish();
    void PacedWrite(std::string_view bytes);
    void Fail(const std::string& text);

    DownloadPort& port_;
    std::atomic<bool>& txEmptySeen_;
    int outBufSize_;
    std::function<Clock::time_point()> now_;

    State state_ = State::Idle;
    DownloadFile file_;
    std::optional<BlockPlan> plan_;
    int blocksSent_ = 0;
    Clock::time_point deadline_{};
    std::size_t lastWriteSize_ = 0;
    std::string error_;
};

} // namespace download
