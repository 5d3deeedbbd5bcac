#include "serial/PosixTty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serial::tty {

bool IsGoneErrno(int err) noexcept {
    return err == EIO || err == ENXIO || err == ENODEV;
}

void Raise(int err, PortError kind, const char* text) {
    if (IsGoneErrno(err))
        throw DeviceGone(text);
    throw EComPort(kind, text);
}

int OpenTty(const std::string& path) {
    const int fd = RetryEintr(
        [&] { return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
    if (fd >= 0)
        return fd;
    switch (errno) {
    case ENOENT:
        throw EComPort(PortError::NoSuchPort, texts::kNoSuchPort);
    case EACCES:
        throw EComPort(PortError::AccessDenied, AccessDeniedText(path));
    case EBUSY:
        throw Busy();
    default:
        throw EComPort(PortError::Setup, texts::kSetupComm);
    }
}

bool LockExclusive(int fd) {
    if (RetryEintr([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
        if (errno == EWOULDBLOCK)
            throw Busy();
        throw EComPort(PortError::Setup, texts::kSetupComm);
    }
    int already = 0;
    if (::ioctl(fd, TIOCGEXCL, &already) != 0 || ::ioctl(fd, TIOCEXCL) != 0)
        throw EComPort(PortError::Setup, texts::kSetupComm);
    return already != 0;
}

void ReleaseExclusive(int fd) noexcept {
    ::ioctl(fd, TIOCNXCL);
}

void CloseTty(int fd) noexcept {
    ::close(fd);
}

bool ReadModemBits(int fd, int& bits) {
    if (RetryEintr([&] { return ::ioctl(fd, TIOCMGET, &bits); }) == 0)
        return true;
    if (errno == ENOTTY || errno == EINVAL)
        return false;
    Raise(errno, PortError::ModemStatus, texts::kModemStatus);
}

LineWait WaitModemChange(int fd) {
    if (::ioctl(fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CD) == 0)
        return LineWait::Changed;
    if (errno == EINTR)
        return LineWait::Interrupted;
    if (errno == ENOTTY || errno == EINVAL)
        return LineWait::Unsupported;
    Raise(errno, PortError::ModemStatus, texts::kModemStatus);
}

bool SetModemLine(int fd, int tiocmLine, bool on) {
    if (RetryEintr([&] { return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &tiocmLine); }) == 0)
        return true;
    if (errno == ENOTTY || errno == EINVAL)
        return false;
    Raise(errno, PortError::EscapeComm, texts::kEscapeComm);
}

int DtrLine() {
    return TIOCM_DTR;
}
int RtsLine() {
    return TIOCM_RTS;
}
int CtsLine() {
    return TIOCM_CTS;
}
int DsrLine() {
    return TIOCM_DSR;
}
int RingLine() {
    return TIOCM_RI;
}
int CarrierLine() {
    return TIOCM_CD;
}

void FlushOutput(int fd) {
    if (RetryEintr([&] { return ::tcflush(fd, TCOFLUSH); }) != 0)
        Raise(errno, PortError::Purge, texts::kPurgeComm);
}

bool FlushInput(int fd) noexcept {
    return RetryEintr([&] { return ::tcflush(fd, TCIFLUSH); }) == 0;
}

int QueuedInput(int fd, const char* text) {
    int n = 0;
    if (RetryEintr([&] { return ::ioctl(fd, FIONREAD, &n); }) != 0)
        Raise(errno, PortError::Read, text);
    return n;
}

int QueuedOutput(int fd, const char* text) {
    int n = 0;
    if (RetryEintr([&] { return ::ioctl(fd, TIOCOUTQ, &n); }) != 0)
        Raise(errno, PortError::Write, text);
    return n;
}

int ReadQueued(int fd, char* buf, int n, const char* text) {
    if (n <= 0)
        return 0;
    const ssize_t got = RetryEintr([&] { return ::read(fd, buf, static_cast<size_t>(n)); });
    if (got > 0)
        return static_cast<int>(got);
    if (got == 0)
        throw DeviceGone(text);
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return 0;
    Raise(errno, PortError::Read, text);
}

std::size_t WriteWithin(int fd, std::string_view data, std::chrono::milliseconds limit, int& err) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    std::size_t done = 0;
    err = 0;
    while (done < data.size()) {
        const ssize_t w =
            RetryEintr([&] { return ::write(fd, data.data() + done, data.size() - done); });
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            err = errno;
            return done;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            err = ETIMEDOUT;
            return done;
        }
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, left > 1000000 ? 1000000 : static_cast<int>(left));
        if (r < 0 && errno != EINTR) {
            err = errno;
            return done;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            err = EIO;
            return done;
        }
    }
    return done;
}

} // namespace serial::tty
