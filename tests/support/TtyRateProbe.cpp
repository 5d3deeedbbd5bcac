/*
 * TCGETS2 reports the output speed as a bit rate instead of a Bxxx constant.
 */
#include "tests/support/TtyRateProbe.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

int TtyBaudRate(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return 0;
    }
    return static_cast<int>(tio.c_ospeed);
}
