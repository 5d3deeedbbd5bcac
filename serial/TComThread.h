// The port's worker thread: waits in poll() on the port and on an eventfd for
// stop, write and modem-line notices, and calls the line event handlers
// itself. No busy waiting: it sleeps without a time-out unless output is
// pending (checked at a few ms) or a modem-line change was just reported (the
// lines are read once more shortly after). A device with modem lines gets a
// ModemLineWatcher that waits for them on a thread of its own.
#pragma once

#include "serial/EComPort.h"
#include "serial/ModemLineProbe.h"
#include "serial/ModemLineWatcher.h"
#include "serial/TxQueueProbe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
    std::function<void(PortError kind, const std::string& message)> deviceLost;
};

class TComThread {
public:
    // A worker for an open fd, which must outlive Stop(); device names the
    // port in loss reports. lines reads the modem lines, null for a device
    // without them; initialLines is their state at open. Raises "Ошибка
    // функции SetupComm" when the wake-up descriptor cannot be made.
    // wakeups counts each return from a wait of the worker and of its
    // modem-line watcher; it must outlive Stop().
    TComThread(int fd, std::string device, std::shared_ptr<ModemLineProbe> lines, int initialLines,
               std::shared_ptr<TxQueueProbe> probe, std::atomic<std::uint64_t>& wakeups,
               ComEvents events);
    ~TComThread(); // Stop()
    TComThread(const TComThread&) = delete;
    TComThread& operator=(const TComThread&) = delete;

    // Starts the threads; events may arrive from then on. Raises "Ошибка
    // функции SetupComm" when a thread cannot be made; none runs then.
    void Start();

    // Signals the worker and joins it; the worker stops its watcher as it
    // ends, also when it ends by itself. Idempotent. Never from the worker.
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
    void LinesMayHaveChanged(std::exception_ptr failure) noexcept;
    void Fail(PortError kind, const std::string& message) noexcept;
    void Wake() noexcept;

    const int fd_;
    const std::string device_;
    std::shared_ptr<ModemLineProbe> lines_;
    std::shared_ptr<TxQueueProbe> probe_;
    ComEvents ev_;
    int wakeFd_ = -1;
    int modemLines_ = 0;
    std::uint64_t txSeen_ = 0;
    // When the lines are read once more after a reported change: a change
    // just before the watcher's next wait began would be missed by the wait.
    std::optional<std::chrono::steady_clock::time_point> recheckAt_;
    std::atomic<bool> linesChanged_{false};
    std::mutex failureLock_;
    std::exception_ptr watcherFailure_; // guarded by failureLock_
    std::atomic<int> readSinceEvent_{0};
    std::atomic<std::uint64_t> txWritten_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<std::uint64_t>& wakeups_;
    std::unique_ptr<ModemLineWatcher> watcher_;
    std::thread thread_;
};

} // namespace serial
