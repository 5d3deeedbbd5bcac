// The port's worker thread: waits in poll() on the port and on an eventfd for
// stop and write notices, and calls the line event handlers itself. No busy
// waiting: it sleeps without a time-out unless output is pending (checked at
// a few ms) or the device has modem lines (read at a short interval).
#pragma once

#include "serial/ModemLineProbe.h"
#include "serial/TxQueueProbe.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace serial {

// Copies of the owner's handlers, taken at open; empty ones are skipped.
struct ComEvents {
    std::function<void(int count)> rxChar;
    std::function<void()> txEmpty;
    std::function<void(bool state)> ctsChange;
    std::function<void(bool state)> dsrChange;
    std::function<void(bool state)> rlsdChange;
    std::function<void(const std::string& message)> deviceLost;
};

class TComThread {
public:
    // A worker for an open fd, which must outlive Stop(); device names the
    // port in loss reports. lines reads the modem lines, null for a device
    // without them; initialLines is their state at open. Raises "Ошибка
    // функции SetupComm" when the wake-up descriptor cannot be made.
    // wakeups counts each return from the wait; it must outlive the thread.
    TComThread(int fd, std::string device, std::shared_ptr<ModemLineProbe> lines, int initialLines,
               std::shared_ptr<TxQueueProbe> probe, std::atomic<std::uint64_t>& wakeups,
               ComEvents events);
    ~TComThread(); // Stop()
    TComThread(const TComThread&) = delete;
    TComThread& operator=(const TComThread&) = delete;

    // Starts the thread; events may arrive from then on. Raises "Ошибка
    // функции SetupComm" when the thread cannot be made.
    void Start();

    // Signals the worker and joins it. Idempotent. Never from the worker.
    void Stop() noexcept;

    // Any thread: bytes were handed to the driver; report OnTxEmpty once the
    // transmitter has emptied.
    void NoteWritten() noexcept;
    // Worker thread (ReceiveText in OnRxChar): n queued bytes were taken.
    void NoteRead(int n) noexcept { readSinceEvent_ += n; }

    // The worker ended on a lost device or a failure and reported it.
    bool Failed() const noexcept { return failed_.load(); }

private:
    void Run() noexcept;
    void Loop();
    int NextTimeoutMs() const;
    void DeliverReceived();
    void CheckTransmitter();
    void CheckModemLines();
    void Fail(const std::string& message) noexcept;
    void Wake() noexcept;

    const int fd_;
    const std::string device_;
    std::shared_ptr<ModemLineProbe> lines_;
    std::shared_ptr<TxQueueProbe> probe_;
    ComEvents ev_;
    int wakeFd_ = -1;
    int modemLines_ = 0;
    std::uint64_t txSeen_ = 0;
    std::atomic<int> readSinceEvent_{0};
    std::atomic<std::uint64_t> txWritten_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<std::uint64_t>& wakeups_;
    std::thread thread_;
};

} // namespace serial
