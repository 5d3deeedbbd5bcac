#include "download/RamDownload.h"

#include <stdexcept>
#include <utility>

namespace download {

RamDownload::RamDownload(DownloadPort& port, std::atomic<bool>& txEmptySeen, int outBufSize,
                         std::function<Clock::time_point()> now)
    : port_(port), txEmptySeen_(txEmptySeen), outBufSize_(outBufSize), now_(std::move(now)) {
    if (outBufSize_ <= 0)
        throw std::invalid_argument("RamDownload: the output buffer size must be positive");
}

void RamDownload::Expect(State state, const char* call) const {
    if (state_ != state)
        throw std::logic_error(std::string("RamDownload::") + call + " called out of order");
}

void RamDownload::Begin(commands::DownloadKind kind) {
    Expect(State::Idle, "Begin");
    state_ = State::AwaitingFile;
    try {
        port_.Write(commands::DownloadOpening(kind));
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

void RamDownload::Cancel() {
    Expect(State::AwaitingFile, "Cancel");
    state_ = State::Cancelled;
}

void RamDownload::Start(const std::string& path) {
    Expect(State::AwaitingFile, "Start");
    try {
        file_.Open(path);
        plan_ = PlanBlocks(file_.Size(), outBufSize_);
        if (!plan_)
            throw DownloadError("File \"" + path + "\" is too large to send (" +
                                std::to_string(file_.Size()) + " bytes)");
        state_ = State::Sending;
        PacedWrite(commands::DownloadHeader(path, static_cast<std::uint64_t>(file_.Size())));
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

void RamDownload::Poll() {
    if (state_ != State::Sending)
        return;
    if (txEmptySeen_.load())
        SendNextBlock();
    else if (now_() > deadline_)
        Fail("The port did not finish sending within " +
             std::to_string(DrainLimit(lastWriteSize_).count()) + " ms (" +
             (blocksSent_ == 0 ? std::string("header")
                               : "block " + std::to_string(blocksSent_) + " of " +
                                     std::to_string(plan_->blockCount)) +
             ")");
}

void RamDownload::Abort(const std::string& reason) {
    if (Running())
        Fail(reason);
}

std::optional<RamDownload::Clock::time_point> RamDownload::Deadline() const {
    if (state_ != State::Sending)
        return std::nullopt;
    return deadline_;
}

void RamDownload::SendNextBlock() {
    try {
        const std::string block = file_.Read(plan_->Offset(blocksSent_),
                                             static_cast<std::size_t>(plan_->Length(blocksSent_)));
        PacedWrite(block);
        ++blocksSent_;
        if (blocksSent_ == plan_->blockCount)
            Finish();
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

// The end marker and the closing commands follow the last block at once.
void RamDownload::Finish() {
    port_.Write(commands::DownloadEnd());
    file_.Close();
    for (const std::string& command : commands::DownloadClosing())
        port_.Write(command);
    state_ = State::Done;
}

// Cleared before the write: only the event that this write causes counts.
void RamDownload::PacedWrite(std::string_view bytes) {
    txEmptySeen_.store(false);
    port_.Write(bytes);
    lastWriteSize_ = bytes.size();
    deadline_ = now_() + DrainLimit(bytes.size());
}

void RamDownload::Fail(const std::string& text) {
    file_.Close();
    error_ = text;
    state_ = State::Failed;
}

} // namespace download
