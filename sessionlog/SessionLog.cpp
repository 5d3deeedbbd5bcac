/*
 * Buffers every byte of the line and every note as raw records under a mutex, and has one writer
 * thread write them to a raw file and a readable log. Take and PutNote append to pending_ through
 * Put. Put joins line bytes of the same kind and millisecond into one record, and wakes the writer
 * when the buffer stops being empty or crosses the high-water mark. Run waits up to flushInterval
 * after the first pending byte, unless urgent or over high water, then swaps the buffer out and
 * writes it without the lock, syncing at most once per kSyncEvery. The writer starts only in a
 * successful Start. Close queues the closing notes, joins the writer and closes the files, and a
 * write or sync failure turns the log off and calls the failure handler.
 */
#include "sessionlog/SessionLog.h"

#include "serial/PosixTty.h"
#include "sessionlog/LogFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sessionlog {

namespace {

// The writer is woken early at this many pending bytes, or at half of bufferLimit when that is
// smaller (see the constructor).
constexpr std::size_t kHighWater = 64 * 1024;
// Keeps the readable text of one write small whatever a record holds.
constexpr std::size_t kSlice = 16 * 1024;
// Readable text is written out whenever it reaches this size within a block, and once more at the
// block's end.
constexpr std::size_t kTextChunk = 64 * 1024;
constexpr std::chrono::seconds kSyncEvery{1};
// Start tries stem, then stem-2, up to stem-1000, moving on only when a name already exists.
constexpr int kMaxNameTries = 1000;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int OpenNew(const std::string& path) {
    // O_EXCL never reuses an existing file, O_NOFOLLOW refuses a symlink as the last component,
    // and mode 0600 limits the file to its owner.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n =
            serial::tty::RetryEintr([&] { return ::write(fd, data.data(), data.size()); });
        if (n < 0) {
            return false;
        }
        // A write that takes zero bytes would loop forever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Why(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

std::string HowText(TransferEnd how, std::string_view reason) {
    switch (how) {
    case TransferEnd::Done:
        return "done";
    case TransferEnd::Cancelled:
        return "cancelled";
    case TransferEnd::Stopped:
        return "stopped";
    case TransferEnd::Failed:
        return reason.empty() ? "failed" : "failed: " + std::string(reason);
    case TransferEnd::LineLost:
        // LineLost falls out of the switch to the same text as any value outside the enum.
        break;
    }
    return "line lost";
}

std::string RemoteName(int client) {
    return "remote " + std::to_string(client);
}

} // namespace

SessionLog::SessionLog(SessionLogOptions options)
    : options_(std::move(options)), highWater_(std::min(kHighWater, options_.bufferLimit / 2)) {
    using namespace std::chrono;
    const std::int64_t startMs =
        duration_cast<milliseconds>(options_.start.time_since_epoch()).count();
    // The start note is queued before any file exists. It is written once Start launches the
    // writer, and dropped if Start fails.
    std::lock_guard lock(lock_);
    Put(Kind::Note, startMs,
        "session started: port " + options_.port + ", " + options_.rate + " bit/s");
}

SessionLog::~SessionLog() {
    Close();
}

bool SessionLog::Start(std::string& error) {
    if (off_) {
        error = "the session log is closed";
        return false;
    }
    auto open = options_.openFile ? options_.openFile : OpenNew;
    const std::string base = options_.folder + "/" + FileStem(options_.start, options_.port);
    // A folder error leaves opened false, so the loop never runs and Start fails with that error.
    bool opened = MakeFolder(options_.folder, error);
    for (int n = 1; opened && n <= kMaxNameTries; ++n) {
        const std::string stem = n == 1 ? base : base + "-" + std::to_string(n);
        rawFd_ = open(stem + ".raw");
        if (rawFd_ < 0) {
            const int err = errno;
            error = Why(stem + ".raw", err);
            // Only EEXIST tries the next name. Any other error ends the loop with error set.
            opened = err == EEXIST;
            continue;
        }
        textFd_ = open(stem + ".log");
        if (textFd_ < 0) {
            const int err = errno;
            ::close(rawFd_);
            rawFd_ = -1;
            ::unlink((stem + ".raw").c_str());
            error = Why(stem + ".log", err);
            opened = err == EEXIST;
            continue;
        }
        rawPath_ = stem + ".raw";
        textPath_ = stem + ".log";
        break;
    }
    std::lock_guard lock(lock_);
    // On failure the log turns off, drops what was queued and releases every thread waiting for
    // room.
    if (textFd_ < 0) {
        off_ = true;
        pending_ = std::string();
        room_.notify_all();
        return false;
    }
    started_ = true;
    // The writer starts only after both descriptors and both paths are set, which Run relies on.
    writer_ = std::thread(&SessionLog::Run, this);
    return true;
}

void SessionLog::SetFailureHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(handlerLock_);
    failureHandler_ = std::move(handler);
}

void SessionLog::MarkGap(std::string_view reason) {
    std::lock_guard lock(lock_);
    // A gap during an open transfer marks it, so a transfer still open at Close is reported as
    // line lost rather than failed.
    gapInTransfer_ = gapInTransfer_ || transferOpen_;
    // Gaps are urgent, so the writer skips its flush wait.
    PutNoteLocked(Kind::Gap, reason, true);
}

void SessionLog::Resume(std::string_view note) {
    PutNote(Kind::Note, "resumed: " + std::string(note), false);
}

void SessionLog::TransferBegan(std::string_view name, std::uint64_t size) {
    std::lock_guard lock(lock_);
    transferOpen_ = true;
    gapInTransfer_ = false;
    PutNoteLocked(Kind::TransferBegan, std::to_string(size) + " " + std::string(name), false);
}

void SessionLog::TransferEnded(TransferEnd how, std::string_view reason) {
    std::lock_guard lock(lock_);
    transferOpen_ = false;
    PutNoteLocked(Kind::TransferEnded, HowText(how, reason), false);
}

void SessionLog::LineSettingsChanged(std::string_view rate, bool dtr, bool rts) {
    PutNote(Kind::Note,
            "line: " + std::string(rate) + " bit/s, DTR " + (dtr ? "on" : "off") + ", RTS " +
                (rts ? "on" : "off"),
            false);
}

void SessionLog::Note(std::string_view text) {
    PutNote(Kind::Note, text, false);
}

void SessionLog::ScriptNote(std::string_view text) {
    PutNote(Kind::Note, "script: " + std::string(text), false);
}

void SessionLog::RemoteArrived(int client, std::string_view peer) {
    PutNote(Kind::Note, RemoteName(client) + " attached: " + std::string(peer), false);
}

void SessionLog::RemoteLeft(int client, std::string_view why) {
    PutNote(Kind::Note, RemoteName(client) + " left" + (why.empty() ? "" : ": " + std::string(why)),
            false);
}

void SessionLog::RemoteWrote(int client, std::size_t bytes) {
    PutNote(Kind::Note, RemoteName(client) + " sent the " + std::to_string(bytes) + " bytes above",
            false);
}

void SessionLog::RemoteNote(int client, std::string_view text) {
    PutNote(Kind::Note, RemoteName(client) + ": " + std::string(text), false);
}

void SessionLog::Close() {
    {
        std::lock_guard lock(lock_);
        if (stop_) {
            return;
        }
        // Closing notes are queued only for a log that started and has not failed. The
        // dropped-byte note comes first, then the end of an open transfer, then "session ended".
        if (started_ && !off_) {
            const std::int64_t now = NowMs();
            PutDroppedNote(now);
            if (transferOpen_) {
                Put(Kind::TransferEnded, now,
                    HowText(gapInTransfer_ ? TransferEnd::LineLost : TransferEnd::Failed,
                            "the session ended first"));
            }
            Put(Kind::Note, now, "session ended");
        }
        // stop_ makes a second Close return at once. urgent_ lets the writer skip its wait, and
        // off_ makes later Take and notes return without queueing.
        stop_ = true;
        urgent_ = true;
        off_ = true;
    }
    wake_.notify_all();
    room_.notify_all();
    // The writer drains everything queued, closing notes included, before it leaves its loop on an
    // empty buffer.
    if (writer_.joinable()) {
        writer_.join();
    }
    // The files are closed only after the writer has joined, so it never writes to a closed
    // descriptor.
    CloseFiles();
    std::lock_guard lock(lock_);
    pending_ = std::string();
}

bool SessionLog::Logging() const {
    std::lock_guard lock(lock_);
    return started_ && !off_;
}

std::size_t SessionLog::PeakBuffered() const {
    std::lock_guard lock(lock_);
    return peak_;
}

void SessionLog::Received(std::string_view bytes) noexcept {
    Take(Kind::Received, bytes);
}

void SessionLog::Sending(std::string_view bytes) noexcept {
    // SendFailed reports its count against this size, that is, against the most recent Sending.
    lastSending_ = bytes.size();
    Take(Kind::Sent, bytes);
}

void SessionLog::SendFailed(std::size_t written) noexcept {
    PutNote(Kind::Note,
            "send failed: " + std::to_string(written) + " of the " + std::to_string(lastSending_) +
                " bytes above reached the port",
            false);
}

void SessionLog::Take(Kind kind, std::string_view bytes) {
    // The relaxed read lets a closed or failed log skip the lock. WaitForRoom checks off_ again
    // under the lock.
    if (off_.load(std::memory_order_relaxed)) {
        return;
    }
    std::unique_lock lock(lock_);
    const std::int64_t now = NowMs();
    // Bytes that find no room are counted, not queued. The next record that gets in is preceded by
    // a note with the counts.
    if (!WaitForRoom(lock, bytes.size())) {
        (kind == Kind::Received ? droppedReceived_ : droppedSent_) += bytes.size();
        return;
    }
    PutDroppedNote(now);
    Put(kind, now, bytes);
}

void SessionLog::PutNote(Kind kind, std::string_view text, bool urgent) {
    std::lock_guard lock(lock_);
    PutNoteLocked(kind, text, urgent);
}

void SessionLog::PutNoteLocked(Kind kind, std::string_view text, bool urgent) {
    if (off_) {
        return;
    }
    const std::int64_t now = NowMs();
    PutDroppedNote(now);
    Put(kind, now, text);
    if (urgent) {
        urgent_ = true;
        wake_.notify_one();
    }
}

bool SessionLog::WaitForRoom(std::unique_lock<std::mutex>& lock, std::size_t n) {
    auto fits = [&] {
        // An empty buffer always fits, so a chunk larger than bufferLimit is still queued once the
        // writer has emptied the buffer. off_ ends the wait so callers return.
        return off_ || pending_.empty() ||
               pending_.size() + kRecordHeader + n <= options_.bufferLimit;
    };
    // Once a wait was in vain, the disk is stuck: wait no more until it has
    // taken something, or each chunk would hold the port back again.
    if (stalled_) {
        return fits() && !off_;
    }
    // Waits up to roomWait. stalled_ stays set until Run takes a buffer.
    if (!room_.wait_for(lock, options_.roomWait, fits)) {
        stalled_ = true;
        return false;
    }
    return !off_;
}

void SessionLog::Put(Kind kind, std::int64_t timeMs, std::string_view bytes) {
    const std::size_t before = pending_.size();
    // Only Received or Sent bytes of the same kind and millisecond as the last record still in
    // pending_ join it. After a swap, lastRecord_ is npos, since its offset pointed into the old
    // buffer.
    const bool joins = lastRecord_ != std::string::npos && kind == lastKind_ && timeMs == lastMs_ &&
                       (kind == Kind::Received || kind == Kind::Sent);
    // When the joined length would pass the 4-byte limit, a new record starts instead.
    if (!joins || !ExtendRecord(pending_, lastRecord_, bytes)) {
        lastRecord_ = pending_.size();
        lastKind_ = kind;
        lastMs_ = timeMs;
        AppendRecord(pending_, kind, timeMs, bytes);
    }
    peak_ = std::max(peak_, pending_.size());
    // The flush deadline counts from the first byte into an empty buffer. Crossing highWater_
    // wakes the writer again so it stops waiting for the deadline.
    if (before == 0) {
        firstPending_ = std::chrono::steady_clock::now();
        wake_.notify_one();
    } else if (before < highWater_ && pending_.size() >= highWater_) {
        wake_.notify_one();
    }
}

void SessionLog::PutDroppedNote(std::int64_t timeMs) {
    if (droppedReceived_ == 0 && droppedSent_ == 0) {
        return;
    }
    Put(Kind::Note, timeMs,
        "not logged: " + std::to_string(droppedReceived_) + " received and " +
            std::to_string(droppedSent_) + " sent bytes; the disk did not take them in time");
    // The counts reset only after their note is queued, so each drop is reported once.
    droppedReceived_ = droppedSent_ = 0;
}

void SessionLog::Run() {
    std::unique_lock lock(lock_);
    for (;;) {
        // Sleeps until there is something to write or Close asks it to stop.
        wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
        if (!stop_ && !urgent_) {
            // Then lingers until flushInterval past the first pending byte, unless stopped, urgent
            // or at high water, so many small chunks go out as one block.
            wake_.wait_until(lock, firstPending_ + options_.flushInterval,
                             [&] { return stop_ || urgent_ || pending_.size() >= highWater_; });
        }
        urgent_ = false;
        if (pending_.empty()) {
            break; // stopped, everything written
        }
        // The swap hands the whole buffer to the writer, and pending_ gets back block_'s emptied
        // storage.
        block_.swap(pending_);
        pending_.clear();
        lastRecord_ = std::string::npos;
        stalled_ = false;
        // Files are written without the lock, so producers can keep queueing. Waiters for room are
        // released now that pending_ is empty.
        lock.unlock();
        room_.notify_all();

        std::string error;
        bool ok = WriteBlock(block_, error);
        block_.clear();
        // Checked after each block, so fdatasync runs at most once per kSyncEvery. The final Sync
        // after the loop covers the rest.
        if (ok && std::chrono::steady_clock::now() - lastSync_ >= kSyncEvery) {
            ok = Sync(error);
        }
        if (!ok) {
            Fail(error);
            // The thread ends here. Fail has turned the log off, so nothing more is queued.
            return;
        }
        lock.lock();
    }
    lock.unlock();
    std::string error;
    if (!Sync(error)) {
        Fail(error);
    }
}

bool SessionLog::WriteBlock(std::string_view block, std::string& error) {
    // The magic line goes first, once, before the first block's records.
    if (!magicWritten_ && !WriteAll(rawFd_, kRawMagic)) {
        error = Why(rawPath_, errno);
        return false;
    }
    magicWritten_ = true;
    if (!WriteAll(rawFd_, block)) {
        error = Why(rawPath_, errno);
        return false;
    }
    unsynced_ = true;
    Record record{};
    while (TakeRecord(block, record)) {
        const bool line = record.kind == Kind::Received || record.kind == Kind::Sent;
        std::string_view bytes = record.bytes;
        do {
            // Line records go to the readable form in kSlice pieces, which it renders the same as
            // whole ones. Notes go whole, and an empty record is still passed once.
            const std::string_view slice = line ? bytes.substr(0, kSlice) : bytes;
            readable_.Add({record.kind, record.timeMs, slice}, text_);
            bytes.remove_prefix(slice.size());
            if (text_.size() >= kTextChunk) {
                if (!WriteAll(textFd_, text_)) {
                    error = Why(textPath_, errno);
                    return false;
                }
                text_.clear();
            }
        } while (!bytes.empty());
    }
    const bool ok = WriteAll(textFd_, text_);
    if (!ok) {
        error = Why(textPath_, errno);
    }
    text_.clear();
    return ok;
}

bool SessionLog::Sync(std::string& error) {
    lastSync_ = std::chrono::steady_clock::now();
    // With no writes since the last sync nothing is synced, but the timer still restarts.
    if (!unsynced_) {
        return true;
    }
    unsynced_ = false;
    // Devices and pipes cannot be synced (EINVAL); that loses nothing.
    for (const auto& [fd, path] : {std::pair{rawFd_, &rawPath_}, std::pair{textFd_, &textPath_}}) {
        if (::fdatasync(fd) != 0 && errno != EINVAL) {
            error = Why(*path, errno);
            return false;
        }
    }
    return true;
}

void SessionLog::Fail(const std::string& message) {
    {
        std::lock_guard lock(lock_);
        off_ = true;
        // Queued data is dropped, freeing its memory and letting waiting callers see room.
        pending_ = std::string();
    }
    room_.notify_all();
    std::lock_guard lock(handlerLock_);
    // The handler runs on the thread that failed, without lock_ held.
    if (failureHandler_) {
        failureHandler_(message);
    }
}

void SessionLog::CloseFiles() {
    // Each descriptor is reset to -1, so a second call closes nothing.
    for (int* fd : {&rawFd_, &textFd_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

} // namespace sessionlog
