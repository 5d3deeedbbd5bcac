// Reads the exact line rate of a tty through termios2; kept apart because
// <asm/termbits.h> and <termios.h> cannot meet in one file.
#pragma once

// Bit/s the tty (or, through a pty master, its slave) is set to; 0 on error.
int TtyBaudRate(int fd);
