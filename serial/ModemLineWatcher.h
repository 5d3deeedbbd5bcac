// The small thread that waits for the modem input lines to change, so that
// the port's worker sleeps while they stay as they are. It waits in the
// driver (TIOCMIWAIT), which nothing but a signal can end: a stop sends one
// to this thread alone (pthread_kill) and repeats it until the thread is
// done, since a signal that comes just before the thread enters the wait is
// spent before the wait begins. Where the driver cannot wait, or another part
// of the process owns the signal, it reads the lines at an interval that is
// short after a change and longer while they stay quiet (LineReadPace.h).
#pragma once

#include "serial/ModemLineProbe.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace serial {

class ModemLineWatcher {
public:
    // Watches the lines of fd through probe; initialLines is their state at
    // open. changed runs on the watcher thread after each wait that may have
    // changed them (failure null), and once with the failure that ends the
    // watcher. wakeups counts each return from a wait. fd and wakeups must
    // outlive Stop().
    ModemLineWatcher(int fd, std::shared_ptr<ModemLineProbe> probe, int initialLines,
                     std::atomic<std::uint64_t>& wakeups,
                     std::function<void(std::exception_ptr failure)> changed);
    ~ModemLineWatcher(); // Stop()
    ModemLineWatcher(const ModemLineWatcher&) = delete;
    ModemLineWatcher& operator=(const ModemLineWatcher&) = delete;

    // Raises "Ошибка функции SetupComm" when the thread cannot be made.
    void Start();
    // Ends the wait and joins the thread. Idempotent; not from the watcher
    // itself, and not from two threads at once.
    void Stop() noexcept;

private:
    void Run() noexcept;
    void Watch();
    // Sleeps for interval; false when told to stop meanwhile.
    bool Sleep(std::chrono::milliseconds interval);

    const int fd_;
    const std::shared_ptr<ModemLineProbe> probe_;
    const int initialLines_;
    std::atomic<std::uint64_t>& wakeups_;
    const std::function<void(std::exception_ptr)> changed_;
    const bool signalled_; // the stop signal is ours to send

    std::mutex lock_;
    std::condition_variable cv_;
    std::atomic<bool> stop_{false}; // set under lock_
    bool done_ = false;             // guarded by lock_
    std::thread thread_;
};

} // namespace serial
