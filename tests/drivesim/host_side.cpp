/*
 * Opens a pseudo-terminal slave as a raw, non-blocking line and lets a test wait on it by polling.
 * Every byte read lands in seen_. waitFor looks for its text only after from_, the end of the
 * previous match, so a series of waits must find its texts in order, and a text matched once is
 * not matched again. send also reads while the line is full, so replies that arrive during a write
 * stay in seen_ for later waits.
 */
#include "host_side.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// O_NONBLOCK lets reads and writes return at once, so the loops below wait in poll for at most 50
// ms and check their deadline between rounds; a failed open leaves fd_ at -1.
HostSide::HostSide(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    if (fd_ >= 0 && tcgetattr(fd_, &t) == 0) {
        // Raw mode stops the host end from echoing, editing lines or translating CR, so bytes such
        // as CR, Ctrl+C and Ctrl+Z reach the drive exactly as written.
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

HostSide::~HostSide() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool HostSide::send(const QByteArray& bytes) {
    QDeadlineTimer deadline(10000);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        // Keep reading meanwhile so a talkative drive cannot block us both.
        pollfd p{fd_, POLLOUT | POLLIN, 0};
        ::poll(&p, 1, 50);
        char buf[4096];
        const ssize_t r = ::read(fd_, buf, sizeof buf);
        if (r > 0)
            seen_.append(buf, r);
    }
    return true;
}

bool HostSide::waitFor(const QByteArray& text, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype at = seen_.indexOf(text, from_);
        if (at >= 0) {
            // Moving from_ past the match means that waiting twice for "T>" needs two prompts.
            from_ = at + text.size();
            return true;
        }
        if (deadline.hasExpired())
            return false;
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, 50);
        char buf[65536];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0)
            seen_.append(buf, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
    }
}

bool HostSide::waitForHangup(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0 && (p.revents & (POLLHUP | POLLERR)))
            return true;
        char buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0)
            seen_.append(buf, n);
        else if (n < 0 && errno == EIO)
            return true;
    }
    return false;
}
