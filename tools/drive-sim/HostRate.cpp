// Its own file because the kernel's termios2 header cannot share a unit with
// <termios.h>. termios2 gives the rate as a number, also for rates that have
// no B constant.
#include "tools/drive-sim/HostRate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace drivesim {

unsigned hostLineRate(int masterFd) {
    struct termios2 t {};
    int r;
    do {
        // On a master, the terminal ioctls reach the slave's settings.
        r = ioctl(masterFd, TCGETS2, &t);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? static_cast<unsigned>(t.c_ospeed) : 0;
}

} // namespace drivesim
