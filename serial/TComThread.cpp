#include "serial/TComThread.h"

#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"
#include "serial/PosixTty.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace serial {

namespace {
// While output is pending the transmitter is asked this often.
constexpr int kTxCheckMs = 2;
// After a reported modem-line change the lines are read once more this much
// later (and once this long after the start).
constexpr auto kRecheck = std::chrono::milliseconds(50);
constexpr short kGoneEvents = POLLHUP | POLLERR | POLLNVAL;
} // namespace

TComThread::TComThread(int fd, std::string device, std::shared_ptr<ModemLineProbe> lines,
                       int initialLines, std::shared_ptr<TxQueueProbe> probe,
                       std::atomic<std::uint64_t>& wakeups, ComEvents events)
    : fd_(fd), device_(std::move(device)), lines_(std::move(lines)), probe_(std::move(probe)),
      ev_(std::move(events)), modemLines_(initialLines), wakeups_(wakeups) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw EComPort(PortError::Setup, texts::kSetupComm);
    if (lines_) {
        watcher_ = std::make_unique<ModemLineWatcher>(
            fd_, lines_, initialLines, wakeups_,
            [this](std::exception_ptr failure) { LinesMayHaveChanged(failure); });
        // Covers a change between the lines read at open and the watcher's
        // first wait.
        recheckAt_ = std::chrono::steady_clock::now() + kRecheck;
    }
}

void TComThread::Start() {
    // The watcher first: a worker that fails at once stops it as it ends,
    // and must find it started.
    if (watcher_)
        watcher_->Start();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        if (watcher_)
            watcher_->Stop();
        throw EComPort(PortError::Setup, texts::kSetupComm);
    }
}

TComThread::~TComThread() {
    Stop();
    ::close(wakeFd_);
}

void TComThread::Stop() noexcept {
    if (!thread_.joinable())
        return;
    stop_ = true;
    Wake();
    thread_.join();
}

void TComThread::NoteWritten() noexcept {
    ++txWritten_;
    Wake();
}

void TComThread::Wake() noexcept {
    const std::uint64_t one = 1;
    // A full counter still wakes the worker, so a failed write is harmless.
    [[maybe_unused]] const auto r = ::write(wakeFd_, &one, sizeof one);
}

void TComThread::Run() noexcept {
    try {
        Loop();
    } catch (const EComPort& e) {
        if (e.Kind() == PortError::DeviceLost)
            Fail(PortError::DeviceLost, DeviceLostText(device_));
        else
            Fail(PortError::WorkerFailed, WorkerFailedText(device_, e.what()));
    } catch (const std::exception& e) {
        Fail(PortError::WorkerFailed, WorkerFailedText(device_, e.what()));
    } catch (...) {
        Fail(PortError::WorkerFailed, WorkerFailedText(device_, "неизвестная ошибка"));
    }
    // Nothing would take the watcher's notices any more.
    if (watcher_)
        watcher_->Stop();
}

void TComThread::LinesMayHaveChanged(std::exception_ptr failure) noexcept {
    if (failure) {
        std::lock_guard g(failureLock_);
        watcherFailure_ = failure;
    }
    linesChanged_ = true;
    Wake();
}

void TComThread::Fail(PortError kind, const std::string& message) noexcept {
    failed_ = true;
    if (stop_ || !ev_.deviceLost)
        return;
    try {
        ev_.deviceLost(kind, message);
    } catch (...) {
        // Nobody is left to tell on this thread.
    }
}

int TComThread::NextTimeoutMs() const {
    if (txWritten_.load() != txSeen_)
        return kTxCheckMs;
    if (!recheckAt_)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        *recheckAt_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void TComThread::Loop() {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (!stop_) {
        const int r = ::poll(fds, 2, NextTimeoutMs());
        ++wakeups_;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw EComPort(PortError::Read, std::system_category().message(errno));
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t n = 0;
            [[maybe_unused]] const auto got = ::read(wakeFd_, &n, sizeof n);
        }
        if (stop_)
            return;
        if (fds[0].revents & kGoneEvents)
            throw tty::DeviceGone(DeviceLostText(device_));
        // Events of one wake-up go out in the component's order: received
        // bytes, transmitter empty, then CTS, DSR, RLSD.
        if (fds[0].revents & POLLIN)
            DeliverReceived();
        CheckTransmitter();
        const auto now = std::chrono::steady_clock::now();
        if (linesChanged_.exchange(false)) {
            CheckModemLines();
            recheckAt_ = now + kRecheck;
        } else if (recheckAt_ && now >= *recheckAt_) {
            recheckAt_.reset();
            CheckModemLines();
        }
    }
}

void TComThread::DeliverReceived() {
    const int count = tty::QueuedInput(fd_, texts::kReadFailed);
    if (count <= 0)
        return;
    readSinceEvent_ = 0;
    if (ev_.rxChar)
        ev_.rxChar(count);
    // Whatever the handler left of what it was told about would wake poll
    // again at once; it is dropped so the worker cannot spin. Bytes that
    // arrived since stay for the next event.
    int left = count - readSinceEvent_.load();
    std::vector<char> sink(static_cast<std::size_t>(left > 0 ? left : 0));
    while (left > 0) {
        const int got = tty::ReadQueued(fd_, sink.data(), left, texts::kReadFailed);
        if (got == 0)
            break;
        left -= got;
    }
}

void TComThread::CheckTransmitter() {
    const std::uint64_t written = txWritten_.load();
    if (written == txSeen_)
        return;
    if (probe_->PendingBytes(fd_) > 0)
        return;
    // Everything written up to `written` has left; later writes keep the
    // check going.
    txSeen_ = written;
    if (ev_.txEmpty)
        ev_.txEmpty();
}

void TComThread::CheckModemLines() {
    {
        std::lock_guard g(failureLock_);
        if (watcherFailure_)
            std::rethrow_exception(watcherFailure_);
    }
    int now = 0;
    if (!lines_->Read(fd_, now))
        return;
    const int changed = now ^ modemLines_;
    modemLines_ = now;
    if ((changed & MS_CTS_ON) && ev_.ctsChange)
        ev_.ctsChange((now & MS_CTS_ON) != 0);
    if ((changed & MS_DSR_ON) && ev_.dsrChange)
        ev_.dsrChange((now & MS_DSR_ON) != 0);
    if ((changed & MS_RLSD_ON) && ev_.rlsdChange)
        ev_.rlsdChange((now & MS_RLSD_ON) != 0);
}

} // namespace serial
