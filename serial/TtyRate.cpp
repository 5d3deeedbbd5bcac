/*
 * Reads, restores and programs a tty's line settings through the termios2 ioctls, each retried on
 * EINTR. The saved settings travel as raw bytes in SavedLine and are copied in and out with
 * memcpy. SetRawLine edits the device's current settings rather than building new ones, so any
 * flag it does not name keeps its value.
 */
#include "serial/TtyRate.h"

#include "serial/EComPort.h"
#include "serial/PosixTty.h"

#include <asm/termbits.h>
#include <cstring>
#include <sys/ioctl.h>

namespace serial::tty {

// SavedLine must hold a whole termios2, since SaveLine and RestoreLine copy sizeof(termios2) bytes
// in and out of it.
static_assert(sizeof(termios2) <= sizeof(SavedLine::bytes));

namespace {

int GetLine2(int fd, termios2& t) {
    return RetryEintr([&] { return ioctl(fd, TCGETS2, &t); });
}

int SetLine2(int fd, const termios2& t) {
    return RetryEintr([&] { return ioctl(fd, TCSETS2, &t); });
}

} // namespace

void SaveLine(int fd, SavedLine& out) {
    termios2 t{};
    if (GetLine2(fd, t) != 0)
        Raise(errno, PortError::Setup, texts::kSetupComm);
    std::memcpy(out.bytes, &t, sizeof t);
}

bool RestoreLine(int fd, const SavedLine& saved) noexcept {
    termios2 t{};
    std::memcpy(&t, saved.bytes, sizeof t);
    return SetLine2(fd, t) == 0;
}

void SetRawLine(int fd, int baud) {
    termios2 t{};
    if (GetLine2(fd, t) != 0)
        Raise(errno, PortError::LineSettings, texts::kSetCommState);
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                   IXANY | INPCK | IUCLC | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CBAUD and its input copy (shifted by IBSHIFT) are cleared and BOTHER set for both, so the
    // driver takes c_ispeed and c_ospeed as plain bit rates: for baud 14400, both fields hold
    // 14400.
    t.c_cflag &=
        ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (SetLine2(fd, t) != 0)
        Raise(errno, PortError::LineSettings, texts::kSetCommState);
}

int LineOutputRate(int fd) noexcept {
    termios2 t{};
    return GetLine2(fd, t) == 0 ? static_cast<int>(t.c_ospeed) : -1;
}

int LineInputRate(int fd) noexcept {
    termios2 t{};
    return GetLine2(fd, t) == 0 ? static_cast<int>(t.c_ispeed) : -1;
}

} // namespace serial::tty
