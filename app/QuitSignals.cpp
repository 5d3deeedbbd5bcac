/*
 * Turns quit signals into a Qt signal through a pipe: the handler records the first signal number
 * in an atomic and writes a byte, and a notifier on the read end wakes the UI thread, which drains
 * the pipe and emits Received once. The constructor saves each signal's previous action for the
 * destructor to restore before the pipe closes.
 */
#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read and written by the handler: only lock-free atomics and plain ints.
int gPipe[2] = {-1, -1};
std::atomic<int> gFirst{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool gActive = false; // UI thread only

void OnQuitSignal(int signo) {
    int none = 0;
    // A second quit signal exits at once with 128 plus its number, e.g. 130 for SIGINT, without
    // waiting for the UI thread.
    if (!gFirst.compare_exchange_strong(none, signo)) {
        ::_exit(128 + signo);
    }
    // The handler may interrupt code that reads errno, so write's errno must not leak into it.
    const int saved = errno;
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

bool Ignored(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// A launcher may have started us with them blocked; threads made later
// inherit this thread's mask.
void Unblock(int signo) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // A second instance, or a failed pipe, installs nothing, and its destructor then leaves the
    // first one's handlers and pipe alone.
    if (gActive || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    gActive = installed_ = true;
    gFirst = 0;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { TakeFromPipe(); });
    struct sigaction ours {};
    ours.sa_handler = OnQuitSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &old_[i]);
        if (!Ignored(old_[i])) {
            ::sigaction(kSignals[i], &ours, nullptr);
            Unblock(kSignals[i]);
        }
    }
}

QuitSignals::~QuitSignals() {
    if (!installed_) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &old_[i], nullptr);
    }
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gActive = false;
}

int QuitSignals::First() {
    return gFirst.load();
}

void QuitSignals::TakeFromPipe() {
    char bytes[16];
    bool any = false;
    // Reads until the non-blocking pipe is empty, so the notifier stops firing for bytes already
    // seen.
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
        any = true;
    }
    if (any && !emitted_) {
        emitted_ = true;
        emit Received(gFirst.load());
    }
}
