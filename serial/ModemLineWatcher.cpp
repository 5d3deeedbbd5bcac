#include "serial/ModemLineWatcher.h"

#include "serial/EComPort.h"
#include "serial/LineReadPace.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <system_error>

namespace serial {

namespace {

// A real-time signal nothing else in the program uses.
int StopSignal() {
    return SIGRTMIN + 4;
}

void OnStopSignal(int) {
    // Nothing to do: the signal is only there to end a wait with EINTR.
}

// Installs the handler once per process. No SA_RESTART: the interrupted
// wait must return, not start again. False when someone else already
// handles or ignores the signal: it is theirs, and the watcher reads at an
// interval instead.
bool StopSignalReady() {
    static const bool ready = [] {
        struct sigaction old {};
        if (sigaction(StopSignal(), nullptr, &old) != 0)
            return false;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            return false;
        struct sigaction ours {};
        ours.sa_handler = OnStopSignal;
        sigemptyset(&ours.sa_mask);
        return sigaction(StopSignal(), &ours, nullptr) == 0;
    }();
    return ready;
}

// The creating thread may block signals; this thread must take its own.
void AcceptStopSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, StopSignal());
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// How long Stop waits for the thread before it sends the signal again.
constexpr auto kResendAfter = std::chrono::milliseconds(5);

} // namespace

ModemLineWatcher::ModemLineWatcher(int fd, std::shared_ptr<ModemLineProbe> probe, int initialLines,
                                   std::atomic<std::uint64_t>& wakeups,
                                   std::function<void(std::exception_ptr)> changed)
    : fd_(fd), probe_(std::move(probe)), initialLines_(initialLines), wakeups_(wakeups),
      changed_(std::move(changed)), signalled_(StopSignalReady()) {}

ModemLineWatcher::~ModemLineWatcher() {
    Stop();
}

void ModemLineWatcher::Start() {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        throw EComPort(PortError::Setup, texts::kSetupComm);
    }
}

void ModemLineWatcher::Stop() noexcept {
    if (!thread_.joinable())
        return;
    std::unique_lock g(lock_);
    stop_ = true;
    cv_.notify_all();
    while (!done_) {
        if (signalled_)
            pthread_kill(thread_.native_handle(), StopSignal());
        cv_.wait_for(g, kResendAfter);
    }
    g.unlock();
    thread_.join();
}

void ModemLineWatcher::Run() noexcept {
    try {
        Watch();
    } catch (...) {
        changed_(std::current_exception());
    }
    std::lock_guard g(lock_);
    done_ = true;
    cv_.notify_all();
}

void ModemLineWatcher::Watch() {
    bool canWait = signalled_;
    if (canWait)
        AcceptStopSignal();
    int last = initialLines_;
    LineReadPace pace(LineReadPace::Clock::now());
    auto interval = LineReadPace::kFast;
    while (!stop_) {
        if (canWait) {
            const LineWait how = probe_->WaitForChange(fd_);
            if (how != LineWait::Unsupported) {
                ++wakeups_;
                if (how == LineWait::Changed)
                    changed_(nullptr);
                continue;
            }
            canWait = false;
        }
        if (!Sleep(interval))
            return;
        ++wakeups_;
        int now = 0;
        const bool changed = probe_->Read(fd_, now) && now != last;
        if (changed) {
            last = now;
            changed_(nullptr);
        }
        interval = pace.After(changed, LineReadPace::Clock::now());
    }
}

bool ModemLineWatcher::Sleep(std::chrono::milliseconds interval) {
    std::unique_lock g(lock_);
    return !cv_.wait_for(g, interval, [this] { return stop_.load(); });
}

} // namespace serial
