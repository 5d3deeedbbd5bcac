/*
 * Runs one download in a fixed state order. Begin writes the opening command, then either Cancel
 * or Start runs; Start opens the file, checks its name, plans the blocks and writes the header.
 * While the download is Sending, Poll waits until the shared txEmptySeen flag reports that the
 * last write drained, pauses for kBlockPause, then sends the next block. After the last block,
 * Finish writes the end marker and the closing commands. A failing write or read ends in Failed
 * with a text for the operator, and portLost_ tells whether the port itself went away.
 */
#include "download/RamDownload.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace download {

namespace {

// The name as the operator can read it in a message: control bytes escaped.
std::string Printable(std::string_view name) {
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (commands::IsControlByte(byte)) {
            char escaped[8];
            // Each control byte becomes four characters, such as \x1B; the buffer holds them plus
            // the terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

RamDownload::RamDownload(DownloadPort& port, std::atomic<bool>& txEmptySeen, int outBufSize,
                         std::function<Clock::time_point()> now)
    : port_(port), txEmptySeen_(txEmptySeen), outBufSize_(outBufSize), now_(std::move(now)) {
    if (outBufSize_ <= 0)
        throw std::invalid_argument("RamDownload: the output buffer size must be positive");
}

void RamDownload::Expect(State state, const char* call) const {
    // A call made in the wrong state is a programming error, so it is thrown as logic_error
    // instead of being recorded as a download failure.
    if (state_ != state)
        throw std::logic_error(std::string("RamDownload::") + call + " called out of order");
}

void RamDownload::Begin(commands::DownloadKind kind) {
    Expect(State::Idle, "Begin");
    // The state moves before the write, so a failing write lands in Failed and not back in Idle.
    state_ = State::AwaitingFile;
    try {
        port_.Write(commands::DownloadOpening(kind));
    } catch (const std::exception& e) {
        Fail(e);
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
        if (const std::string fault = commands::DownloadNameFault(path); !fault.empty())
            throw DownloadError("The file name \"" + Printable(commands::DownloadBaseName(path)) +
                                "\" cannot be sent to the drive: " + fault +
                                ", which would break the header that announces the file. "
                                "Rename the file and download it again. The drive has received "
                                "the opening command only");
        plan_ = PlanBlocks(file_.Size(), outBufSize_);
        if (!plan_)
            throw DownloadError("File \"" + path + "\" is too large to send (" +
                                std::to_string(file_.Size()) + " bytes)");
        // Sending is set before the header is written, so Poll paces from the header. The header
        // counts as the write before block 0.
        state_ = State::Sending;
        PacedWrite(commands::DownloadHeader(path, static_cast<std::uint64_t>(file_.Size())));
    } catch (const std::exception& e) {
        Fail(e);
    }
}

void RamDownload::Poll() {
    if (state_ != State::Sending)
        return;
    const Clock::time_point now = now_();
    // The drain moment is taken only once per write; PacedWrite resets it.
    if (!drainedAt_ && txEmptySeen_.load())
        drainedAt_ = now;
    if (drainedAt_) {
        if (now >= *drainedAt_ + kBlockPause)
            SendNextBlock(now);
    } else if (now > deadline_) {
        // If no block has been sent yet, the late write was the header, so the message names it.
        Fail("The port did not finish sending within " +
             std::to_string(DrainLimit(lastWriteSize_).count()) + " ms (" +
             (blocksSent_ == 0 ? std::string("header")
                               : "block " + std::to_string(blocksSent_) + " of " +
                                     std::to_string(plan_->blockCount)) +
             ")");
    }
}

void RamDownload::Stop() {
    if (state_ != State::Sending)
        return;
    file_.Close();
    state_ = State::Stopped;
}

void RamDownload::Abort(const std::string& reason) {
    if (!Running())
        return;
    // Fail's string overload leaves portLost_ alone, so the flag set here survives.
    portLost_ = true;
    Fail(reason);
}

std::optional<RamDownload::Clock::time_point> RamDownload::WakeAt() const {
    if (state_ != State::Sending)
        return std::nullopt;
    return drainedAt_ ? *drainedAt_ + kBlockPause : deadline_;
}

TransferProgress RamDownload::Progress() const {
    if (!plan_)
        return {};
    const int written = std::min(blocksSent_, plan_->blockCount);
    // This counts bytes up to the end of the last block written. For 4-byte blocks over 10 bytes
    // with two written, Offset(1) + Length(1) = 8.
    const std::int64_t sent =
        written == 0 ? 0 : plan_->Offset(written - 1) + plan_->Length(written - 1);
    return {sent, plan_->fileSize, bytesPerSecond_};
}

// The rate runs from block 0's start to this block's: the blocks between
// have drained, pauses included.
void RamDownload::SendNextBlock(Clock::time_point now) {
    if (blocksSent_ == 0) {
        firstBlockAt_ = now;
    } else if (now > firstBlockAt_) {
        const std::chrono::duration<double> elapsed = now - firstBlockAt_;
        // Offset(blocksSent_) counts the bytes of all earlier blocks; 8 bytes over 2 s give 4
        // bytes per second. The check on now avoids dividing by a zero elapsed time.
        bytesPerSecond_ = static_cast<double>(plan_->Offset(blocksSent_)) / elapsed.count();
    }
    try {
        const std::string block = file_.Read(plan_->Offset(blocksSent_),
                                             static_cast<std::size_t>(plan_->Length(blocksSent_)));
        PacedWrite(block);
        ++blocksSent_;
        // Once Finish sets Done, Poll returns at once and WakeAt gives nothing.
        if (blocksSent_ == plan_->blockCount)
            Finish();
    } catch (const std::exception& e) {
        Fail(e);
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
    drainedAt_.reset();
    port_.Write(bytes);
    lastWriteSize_ = bytes.size();
    deadline_ = now_() + DrainLimit(bytes.size());
}

void RamDownload::Fail(const std::exception& error) {
    // Only a PortGone exception marks the port as lost; any other exception clears the flag.
    portLost_ = dynamic_cast<const PortGone*>(&error) != nullptr;
    Fail(error.what());
}

void RamDownload::Fail(const std::string& text) {
    file_.Close();
    error_ = text;
    state_ = State::Failed;
}

} // namespace download
