// Which other processes hold a serial device open, found the way Linux tools
// find them: through the descriptor links under /proc. A connect looks here
// so that the port is never shared with a program that would take part of
// the drive's bytes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace serial {

struct PortHolder {
    pid_t pid = 0;
    std::string program; // as procRoot/PID/comm names it; empty when unknown
};

// Processes under procRoot, other than this one, with a descriptor open on
// the character device whose number is device, sorted by PID. A process that
// also holds the master side of the same pseudo-terminal (a ptmx descriptor
// whose fdinfo names its tty-index) is the line's other end, not a rival,
// and is left out. Processes whose descriptors cannot be read (another
// user's, without privileges) are not seen.
std::vector<PortHolder> FindPortHolders(const std::string& procRoot, dev_t device);

// The program name of pid under procRoot; empty when it cannot be read.
// Never waits (a FIFO there reads as no name); any thread.
std::string ProgramName(const std::string& procRoot, pid_t pid);

} // namespace serial
