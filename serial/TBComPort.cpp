#include "serial/TBComPort.h"

#include "serial/LineTap.h"
#include "serial/ModemLineProbe.h"
#include "serial/PortClaim.h"
#include "serial/PortList.h"
#include "serial/PosixTty.h"
#include "serial/TComThread.h"
#include "serial/TtyRate.h"
#include "serial/TxQueueProbe.h"

#include <mutex>

namespace serial {

struct TBComPort::Impl {
    mutable std::mutex nameLock;
    std::string port;
    std::atomic<TBaudRate> rate{TBaudRate::br9600};
    std::shared_ptr<TxQueueProbe> probe = DriverTxQueueProbe();
    std::shared_ptr<ModemLineProbe> lines = DriverModemLineProbe();
    std::shared_ptr<LineTap> tap;
    HolderSearch search;

    // Valid while open.
    std::unique_ptr<PortClaim> claim;
    int fd = -1;
    tty::SavedLine saved{};
    std::unique_ptr<TComThread> worker;

    // Wake-ups of the port's threads since OpenPort; outlives each worker so
    // that any thread may read it at any time.
    std::atomic<std::uint64_t> wakeups{0};
};

TBComPort::TBComPort() : d_(std::make_unique<Impl>()) {}

TBComPort::~TBComPort() {
    try {
        ClosePort();
    } catch (...) {
        // The device refused the orderly close; let go of it anyway.
        Release();
    }
}

void TBComPort::Release() noexcept {
    // The worker may be inside a handler that reads fd and worker
    // (ReceiveText): it is joined before either is cleared or closed.
    if (d_->worker)
        d_->worker->Stop();
    open_ = false;
    d_->worker.reset();
    d_->wakeups = 0;
    tty::RestoreLine(d_->fd, d_->saved);
    d_->fd = -1;
    d_->claim.reset();
}

void TBComPort::SetPort(const std::string& name) {
    if (open_)
        throw EComPort(PortError::PropertyWhileOpen, texts::kPropertyWhileOpen);
    std::lock_guard lock(d_->nameLock);
    d_->port = name;
}

std::string TBComPort::Port() const {
    std::lock_guard lock(d_->nameLock);
    return d_->port;
}

void TBComPort::SetBaudRate(TBaudRate rate) {
    if (open_ && rate != d_->rate.load())
        tty::SetRawLine(d_->fd, BaudRateValue(rate));
    d_->rate = rate;
}

TBaudRate TBComPort::BaudRate() const {
    return d_->rate.load();
}

bool TBComPort::OpenPort() {
    if (open_)
        return true;
    const std::string device = DevicePath(Port());
    auto claim = std::make_unique<PortClaim>(device, d_->search);
    const int fd = claim->Fd();
    tty::SavedLine saved{};
    tty::SaveLine(fd, saved);
    try {
        tty::SetRawLine(fd, BaudRateValue(d_->rate.load()));
        tty::SetModemLine(fd, tty::DtrLine(), true);
        tty::SetModemLine(fd, tty::RtsLine(), true);
        int lines = 0;
        const bool hasLines = d_->lines->Read(fd, lines);
        d_->wakeups = 0;
        d_->worker = std::make_unique<TComThread>(
            fd, device, hasLines ? d_->lines : nullptr, lines, d_->probe, d_->wakeups,
            ComEvents{OnRxChar, OnTxEmpty, OnCTSChange, OnDSRChange, OnRLSDChange, OnDeviceLost});
        // Everything a handler's ReceiveText touches is in place before the
        // worker can raise its first event.
        d_->fd = fd;
        d_->saved = saved;
        open_ = true;
        d_->worker->Start();
    } catch (...) {
        // Start is the last step that can fail, and leaves no thread running.
        open_ = false;
        d_->worker.reset();
        d_->fd = -1;
        tty::RestoreLine(fd, saved);
        throw; // the claim lets go of the device
    }
    d_->claim = std::move(claim);
    return true;
}

bool TBComPort::ClosePort() {
    if (!open_)
        return true;
    // On a device that is gone these steps cannot succeed and do not matter.
    const bool gone = d_->worker->Failed();
    try {
        tty::SetModemLine(d_->fd, tty::DtrLine(), false);
        tty::SetModemLine(d_->fd, tty::RtsLine(), false);
        tty::FlushOutput(d_->fd);
    } catch (const EComPort& e) {
        if (!gone && e.Kind() != PortError::DeviceLost)
            throw;
    }
    // The input queue is cleared once the worker has ended: a worker still
    // running could read bytes that arrived after the clearing as the rest
    // of a count it took before, and splice them onto older text. A refusal
    // here is of no account: the port closes either way.
    d_->worker->Stop();
    tty::FlushInput(d_->fd);
    Release();
    return true;
}

int TBComPort::SendText(std::string_view text) {
    if (text.empty())
        return 0;
    if (!open_)
        throw EComPort(PortError::Write, texts::kWriteFailed);
    const auto limit =
        std::chrono::milliseconds(100LL * static_cast<long long>(text.size()) + 1000);
    if (d_->tap)
        d_->tap->Sending(text);
    int err = 0;
    const std::size_t done = tty::WriteWithin(d_->fd, text, limit, err);
    if (done > 0)
        d_->worker->NoteWritten();
    if (err != 0) {
        if (d_->tap)
            d_->tap->SendFailed(done);
        tty::Raise(err, PortError::Write, texts::kWriteFailed);
    }
    return static_cast<int>(done);
}

int TBComPort::OutputQueued() const {
    if (!open_)
        return 0;
    try {
        return tty::QueuedOutput(d_->fd, texts::kWriteFailed);
    } catch (const EComPort&) {
        return 0; // nothing is known to wait
    }
}

std::string TBComPort::ReceiveText(int count) {
    if (!open_ || count <= 0)
        return {};
    std::string out(static_cast<std::size_t>(count), '\0');
    const int got = tty::ReadQueued(d_->fd, out.data(), count, texts::kReadFailed);
    out.resize(static_cast<std::size_t>(got));
    d_->worker->NoteRead(got);
    if (d_->tap && got > 0)
        d_->tap->Received(out);
    return out;
}

int TBComPort::ModemLines() {
    if (!open_)
        throw EComPort(PortError::ModemStatus, texts::kModemStatus);
    int lines = 0;
    return d_->lines->Read(d_->fd, lines) ? lines : 0;
}

void TBComPort::SetDTRLine(bool on) {
    if (!open_)
        throw EComPort(PortError::EscapeComm, texts::kEscapeComm);
    tty::SetModemLine(d_->fd, tty::DtrLine(), on);
}

void TBComPort::SetRTSLine(bool on) {
    if (!open_)
        throw EComPort(PortError::EscapeComm, texts::kEscapeComm);
    tty::SetModemLine(d_->fd, tty::RtsLine(), on);
}

void TBComPort::SetTxQueueProbe(std::shared_ptr<TxQueueProbe> probe) {
    d_->probe = probe ? std::move(probe) : DriverTxQueueProbe();
}

void TBComPort::SetModemLineProbe(std::shared_ptr<ModemLineProbe> probe) {
    d_->lines = probe ? std::move(probe) : DriverModemLineProbe();
}

void TBComPort::SetLineTap(std::shared_ptr<LineTap> tap) {
    if (open_)
        throw EComPort(PortError::PropertyWhileOpen, texts::kPropertyWhileOpen);
    d_->tap = std::move(tap);
}

void TBComPort::SetHolderSearch(HolderSearch where) {
    d_->search = std::move(where);
}

std::uint64_t TBComPort::WorkerWakeups() const {
    return d_->wakeups.load();
}

} // namespace serial
