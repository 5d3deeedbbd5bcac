/*
 * Runs the simulated drive. start and plugIn go through connect, which opens a pseudo-terminal,
 * points the optional symlink at it and launches run on its own thread. stop and unplug go through
 * disconnect, which wakes that thread through a pipe and joins it, and only then closes
 * descriptors and removes the link. run is one ppoll loop over the wake pipe and the master: it
 * moves bytes between the master and terminal_, and when a line rate is set it spaces reads and
 * writes by the time those bytes would take on a real line. While run runs, only its thread
 * touches terminal_; path_, transcript_ and reports_ are shared with the accessors under mutex_.
 */
#include "tools/drive-sim/DriveSim.h"

#include "tools/drive-sim/HostRate.h"
#include "tools/drive-sim/Pty.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace drivesim {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// After a hang-up (no slave open anywhere) the master reports it on every
// poll; we look again after this pause instead of spinning.
constexpr auto kHangupPause = 50ms;
// How often run re-reads the host's rate when followHostRate is set; it is also a wake-up
// deadline, so a rate change is seen even when no bytes move.
constexpr auto kRateRecheck = 20ms;

// Paced, we move a couple of milliseconds' worth of bytes at a time.
std::size_t chunkFor(unsigned rate, std::size_t unpaced) {
    // Unpaced, a whole buffer goes at once. Paced, rate/4000 bytes is about 2.5 ms of line time at
    // 10 bits a byte, clamped to 1..64: 115200 bit/s gives 28 bytes, 9600 gives 2, and 300 gives
    // 0, which is raised to 1.
    return rate == 0 ? unpaced : std::clamp<std::size_t>(rate / 4000, 1, 64);
}

// rate must not be 0, so callers use this only when paced. Example: 28 bytes at 115200 bit/s is
// 280e9/115200 ns, about 2.43 ms.
Clock::duration lineTime(unsigned rate, std::size_t bytes) {
    // 10 bits a byte: start, 8 data, stop.
    return std::chrono::nanoseconds(static_cast<long long>(bytes) * 10'000'000'000LL / rate);
}

// Keeps the sooner of t and candidate and fills t when it is empty, so run's timeout ends up as
// the minimum of several optional deadlines.
void earliest(std::optional<Clock::time_point>& t, Clock::time_point candidate) {
    if (!t || candidate < *t)
        t = candidate;
}

} // namespace

// terminal_ is built from options_.terminal after options_ has taken the moved options, which
// relies on options_ being declared before terminal_.
DriveSim::DriveSim(SimOptions options)
    : options_(std::move(options)), terminal_(options_.terminal) {}

DriveSim::~DriveSim() {
    stop();
}

// The mode appends, and its 'e' asks glibc for close-on-exec. If connect fails, the transcript
// file is closed again. started_ is set only when everything succeeded, so a failed start can
// simply be called again.
bool DriveSim::start(std::string& error) {
    if (started_) {
        error = "already started";
        return false;
    }
    if (!options_.transcriptFile.empty()) {
        transcriptFile_ = std::fopen(options_.transcriptFile.c_str(), "abe");
        if (!transcriptFile_) {
            error = options_.transcriptFile + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!connect(error)) {
        if (transcriptFile_)
            std::fclose(transcriptFile_);
        transcriptFile_ = nullptr;
        return false;
    }
    started_ = true;
    return true;
}

// disconnect also runs when the drive is unplugged; it then finds no joinable thread and
// descriptors already at -1.
void DriveSim::stop() {
    if (!started_)
        return;
    disconnect();
    if (transcriptFile_)
        std::fclose(transcriptFile_);
    transcriptFile_ = nullptr;
    started_ = false;
}

void DriveSim::unplug() {
    if (running_)
        disconnect();
}

// Needs a started drive that is currently unplugged; the error text names which of the two is
// missing.
bool DriveSim::plugIn(std::string& error) {
    if (!started_ || running_) {
        error = started_ ? "not unplugged" : "not started";
        return false;
    }
    return connect(error);
}

// Each failed step undoes the ones before it, in reverse order; once a thread start has been
// tried, disconnect does the undoing. path_ is written under the mutex because slavePath may read
// it from any thread. running_ turns true only once the thread exists.
bool DriveSim::connect(std::string& error) {
    PtyPair pty;
    if (!openPty(pty, error))
        return false;
    if (!options_.symlinkPath.empty() && !placeSymlink(options_.symlinkPath, pty.path, error)) {
        closePty(pty);
        return false;
    }
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("pipe2: ") + std::strerror(errno);
        if (!options_.symlinkPath.empty())
            removeSymlink(options_.symlinkPath, pty.path);
        closePty(pty);
        return false;
    }
    master_ = pty.master;
    slave_ = pty.slave;
    {
        std::lock_guard lock(mutex_);
        path_ = pty.path;
    }
    try {
        thread_ = std::thread(&DriveSim::run, this, master_, wake_[0]);
    } catch (const std::system_error& e) {
        error = e.what();
        disconnect();
        return false;
    }
    running_ = true;
    return true;
}

// Order matters: the thread is woken through the pipe and joined before any descriptor it polls is
// closed. The path is swapped out under the mutex so slavePath reads empty afterwards, and the
// symlink is removed only if it still names this slave.
void DriveSim::disconnect() {
    if (thread_.joinable()) {
        const char stop = 1;
        (void)writeRetry(wake_[1], &stop, 1);
        thread_.join();
    }
    running_ = false;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        path.swap(path_);
    }
    if (!options_.symlinkPath.empty())
        removeSymlink(options_.symlinkPath, path);
    PtyPair pty{master_, slave_, path};
    closePty(pty);
    master_ = slave_ = -1;
    // Both pipe ends return to -1, so the next connect creates a fresh pipe and a repeated
    // disconnect closes nothing twice.
    for (int& fd : wake_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

std::string DriveSim::slavePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::string DriveSim::transcript() const {
    std::lock_guard lock(mutex_);
    return transcript_;
}

void DriveSim::clearTranscript() {
    std::lock_guard lock(mutex_);
    transcript_.clear();
}

std::vector<LoadReport> DriveSim::loadReports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

// keepTranscript gates only the in-memory copy. The file, when open, also gets every byte and is
// flushed on each call, so it holds everything read so far while the drive runs.
void DriveSim::record(std::string_view bytes) {
    if (options_.keepTranscript) {
        std::lock_guard lock(mutex_);
        transcript_ += bytes;
    }
    if (transcriptFile_) {
        std::fwrite(bytes.data(), 1, bytes.size(), transcriptFile_);
        std::fflush(transcriptFile_);
    }
}

// The drive's thread: reads what the host writes, feeds the terminal and
// writes its answers, at the line rate when one is set. Ends on a byte in
// the wake pipe.
void DriveSim::run(int master, int wake) {
    // rate is local to this thread, with 0 meaning unpaced. The time points start at the clock's
    // epoch, so the first pass treats input and output as ready and reads the host's rate at once.
    unsigned rate = options_.lineRate;
    Clock::time_point inReady{}, outReady{}, rateChecked{}, hangupUntil{};
    char buf[4096];
    // Moves finished loads out of terminal_ into reports_ under the mutex, where loadReports can
    // copy them.
    const auto collectReports = [this] {
        if (auto reports = terminal_.takeReports(); !reports.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& r : reports)
                reports_.push_back(std::move(r));
        }
    };

    for (;;) {
        auto now = Clock::now();
        if (options_.followHostRate && now - rateChecked >= kRateRecheck) {
            rate = hostLineRate(master);
            rateChecked = now;
        }
        terminal_.tick(now);
        collectReports();

        // During a hang-up pause the master's slot gets fd -1, which poll ignores, so a master
        // that reports POLLHUP on every poll cannot spin the loop.
        const bool hungUp = now < hangupUntil;
        const bool hasOutput = !terminal_.output().empty();
        // The timeout is the nearest of: the terminal's own deadline, the end of a hang-up pause,
        // the times when paced input and pending output are allowed again, and the next host-rate
        // check. With none of these, ppoll waits until the host or the wake pipe acts.
        std::optional<Clock::time_point> wakeAt = terminal_.nextWake();
        if (hungUp)
            earliest(wakeAt, hangupUntil);
        if (rate != 0 && now < inReady)
            earliest(wakeAt, inReady);
        if (rate != 0 && hasOutput && now < outReady)
            earliest(wakeAt, outReady);
        if (options_.followHostRate)
            earliest(wakeAt, rateChecked + kRateRecheck);

        // Paced, a direction is polled only once its time budget has run out, so bytes wait in the
        // pseudo-terminal instead of being read faster than the line rate.
        short events = 0;
        if (rate == 0 || now >= inReady)
            events |= POLLIN;
        if (hasOutput && (rate == 0 || now >= outReady))
            events |= POLLOUT;
        pollfd fds[2] = {{wake, POLLIN, 0}, {hungUp ? -1 : master, events, 0}};
        timespec ts{};
        timespec* timeout = nullptr;
        if (wakeAt) {
            // A deadline that has already passed gives a zero timeout, never a negative one.
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::max(*wakeAt - now, Clock::duration::zero()))
                                .count();
            ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            timeout = &ts;
        }
        if (ppoll(fds, 2, timeout, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            return; // only a programming error gets here; the host sees a dead drive
        }
        // Any event on the wake pipe ends the thread. It is checked before the master so that
        // traffic cannot delay a stop.
        if (fds[0].revents != 0)
            return;
        // Re-read because ppoll may have waited; arrival times given to the terminal and the
        // pacing budgets start from after the wait.
        now = Clock::now();
        const short rev = fds[1].revents;

        // Input comes before a hang-up: POLLHUP or POLLERR starts the pause only when POLLIN is
        // not set. A failed read other than EAGAIN also starts it, and a read of 0 bytes changes
        // nothing.
        if (rev & POLLIN) {
            // Paced, at most chunkFor bytes are read. For example, 28 bytes at 115200 bit/s move
            // inReady about 2.43 ms past max(inReady, now), so steady input is taken no faster
            // than the line would carry it.
            const long n = readRetry(master, buf, chunkFor(rate, sizeof buf));
            if (n > 0) {
                const std::string_view got(buf, static_cast<std::size_t>(n));
                record(got);
                terminal_.receive(got, now);
                if (rate != 0)
                    inReady = std::max(inReady, now) + lineTime(rate, got.size());
                // A rate command changes the pace only when the drive was given a fixed nonzero
                // rate; it is ignored when unpaced or when following the host's rate.
                if (const auto r = terminal_.takeRateChange();
                    r && options_.lineRate != 0 && !options_.followHostRate)
                    rate = *r;
            } else if (n < 0 && errno != EAGAIN) {
                hangupUntil = now + kHangupPause;
            }
        } else if (rev & (POLLHUP | POLLERR)) {
            hangupUntil = now + kHangupPause;
        }
        // Unpaced, all pending output is offered in one write; paced, only chunkFor bytes are, and
        // outReady moves on by their line time. Only the bytes that write accepted are consumed,
        // so after a short write the rest waits for a later pass.
        if ((rev & POLLOUT) && !terminal_.output().empty()) {
            const std::string_view out = terminal_.output();
            const long n =
                writeRetry(master, out.data(), std::min(out.size(), chunkFor(rate, out.size())));
            if (n > 0) {
                terminal_.consumeOutput(static_cast<std::size_t>(n));
                if (rate != 0)
                    outReady =
                        std::max(outReady, now) + lineTime(rate, static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN) {
                hangupUntil = now + kHangupPause;
            }
        }
        // Collected again so a load finished by this pass's input reaches loadReports without
        // waiting for the next tick.
        collectReports();
    }
}

} // namespace drivesim
