// Line settings through termios2 (TCGETS2/TCSETS2 with BOTHER), so that every
// rate of the list is set exactly: glibc's cfsetspeed refuses 14400, 56000,
// 128000 and 256000. <asm/termbits.h> and <termios.h> cannot meet in one
// translation unit, so this is the only file that includes the former, and
// callers see the saved settings as opaque bytes.
#pragma once

#include <cstddef>

namespace serial::tty {

// A device's line settings as read at open, to be put back at close.
struct SavedLine {
    alignas(std::max_align_t) unsigned char bytes[64];
};

// Reads fd's line settings. Raises "Ошибка функции SetupComm" when fd is no
// tty (ENOTTY) or cannot be read.
void SaveLine(int fd, SavedLine& out);

// Puts back what SaveLine read. Best effort: false when the device refused.
bool RestoreLine(int fd, const SavedLine& saved) noexcept;

// Raw binary 8N1 at exactly baud bit/s, receiver on, modem control lines not
// watched, no flow control either way, reads never wait (VMIN 1, VTIME 0 on a
// non-blocking fd). Takes effect at once. Raises "Ошибка функции
// SetCommState" when refused; the line is then as it was.
void SetRawLine(int fd, int baud);

// Output and input rates as the device reports them (TCGETS2); -1 when it
// cannot be read. For a pty master this reads the slave's settings.
int LineOutputRate(int fd) noexcept;
int LineInputRate(int fd) noexcept;

} // namespace serial::tty
