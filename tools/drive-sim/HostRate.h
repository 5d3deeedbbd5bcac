// The line rate the host has set on the slave, read through the master.
#pragma once

namespace drivesim {

// The output rate in bit/s of the slave behind masterFd, or 0 when it cannot
// be read or the host set B0. Any thread.
unsigned hostLineRate(int masterFd);

} // namespace drivesim
