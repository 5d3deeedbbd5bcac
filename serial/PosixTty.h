// One short wrapper per system call on the port's file descriptor, each
// turning errno into the component's error. Kept free of <termios.h> so that
// TtyRate.cpp, which needs <asm/termbits.h>, can use it too.
#pragma once

#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

namespace serial::tty {

// Kind DeviceLost: errno says the device is gone (EIO, ENXIO, ENODEV), or a
// read met a hang-up. The worker reports it as a lost device and ClosePort
// goes on past it. what() is still the operation's own text.
class DeviceGone : public EComPort {
public:
    explicit DeviceGone(const std::string& text) : EComPort(PortError::DeviceLost, text) {}
};

// Kind Busy: another open holds the device (EBUSY from TIOCEXCL, a held
// flock). what() is "Порт занят другой программой"; the caller may say who
// holds it.
class Busy : public EComPort {
public:
    Busy() : EComPort(PortError::Busy, texts::kPortBusy) {}
};

bool IsGoneErrno(int err) noexcept;

// The one place errno becomes a kind: DeviceGone(text) for a gone-device
// errno, EComPort(kind, text) otherwise.
[[noreturn]] void Raise(int err, PortError kind, const char* text);

// Repeats call while it fails with EINTR; returns its last result.
template <class Call> auto RetryEintr(Call call) {
    auto r = call();
    while (r == -1 && errno == EINTR)
        r = call();
    return r;
}

// Opens path read-write, non-blocking, no controlling tty, close-on-exec.
// ENOENT: "Попытка открыть несуществующий COM-порт"; EACCES:
// AccessDeniedText(path); EBUSY (another holder set TIOCEXCL): Busy;
// anything else: "Ошибка функции SetupComm".
int OpenTty(const std::string& path);

// Takes the device for ourselves: flock(LOCK_EX|LOCK_NB), which also stops
// root, then TIOCEXCL, which stops other users' opens. Returns whether
// TIOCEXCL was set already (root opens past another's; a pty keeps a flag
// its last holder left). A held flock raises Busy; other failures "Ошибка
// функции SetupComm" (ENOTTY: not a tty).
bool LockExclusive(int fd);

// Clears TIOCEXCL. Only by the holder: the flag belongs to the tty, not to
// the fd. Needed before close because a pty's tty outlives our close while
// its master is open, and the flag with it, which would refuse every later
// open but root's.
void ReleaseExclusive(int fd) noexcept;

// Closes fd (which releases the flock); errors are of no use at that point.
void CloseTty(int fd) noexcept;

// TIOCMGET into bits. False when the device has no modem lines (ENOTTY,
// EINVAL: a pty); raises "Ошибка функции GetCommModemStatus" otherwise.
bool ReadModemBits(int fd, int& bits);

// Blocks until CTS, DSR or CD changes (TIOCMIWAIT). EINTR is not retried: a
// signal is how the waiting thread is told to stop, so it returns
// Interrupted. Unsupported when the driver cannot wait (ENOTTY, EINVAL: a
// pty, some adapters). Raises "Ошибка функции GetCommModemStatus" otherwise.
LineWait WaitModemChange(int fd);

// TIOCMBIS/TIOCMBIC of one TIOCM_* line. False when the device has no modem
// lines; raises "Ошибка функции EscapeCommFunction" otherwise.
bool SetModemLine(int fd, int tiocmLine, bool on);
// TIOCM_* bits, for callers that do without <sys/ioctl.h>.
int DtrLine();
int RtsLine();
int CtsLine();
int DsrLine();
int RingLine();
int CarrierLine();

// Discards what waits to be sent (tcflush TCOFLUSH). Raises "Ошибка функции
// PurgeComm".
void FlushOutput(int fd);
// Discards what was received and not read (tcflush TCIFLUSH). False when the
// device refused.
bool FlushInput(int fd) noexcept;

// Bytes waiting in the receive queue (FIONREAD). Raises Read with text on
// failure.
int QueuedInput(int fd, const char* text);

// Bytes written and still waiting to leave (TIOCOUTQ); a driver that keeps
// no count (a pseudo-terminal) says 0. Raises Write with text on failure.
int QueuedOutput(int fd, const char* text);

// Reads at most n queued bytes into buf without waiting; 0 when none are
// queued. A hang-up (read returning 0) or a gone errno raises DeviceGone;
// other failures EComPort(Read, text).
int ReadQueued(int fd, char* buf, int n, const char* text);

// Writes all of data, waiting for room with poll(POLLOUT) until limit has
// passed. Returns the count written; sets err to 0 when all went, to errno on
// a failure, or to ETIMEDOUT when the limit passed first. Never raises.
std::size_t WriteWithin(int fd, std::string_view data, std::chrono::milliseconds limit, int& err);

} // namespace serial::tty
