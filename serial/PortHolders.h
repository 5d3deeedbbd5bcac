// Which other processes hold a serial device open, found the way Linux tools
// find them: through the descriptor links under /proc. A connect looks here
// so that the port is never shared with a program that would take part of
// the drive's bytes.
#pragma once

#include <chrono>
#include <optional>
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
// user's, without privileges) are not seen. Takes as long as the look takes
// (a hung file system under a descriptor can hold it for good); any thread.
std::vector<PortHolder> FindPortHolders(const std::string& procRoot, dev_t device);

// FindPortHolders on a thread of its own, waited for at most limit; any
// thread. Nothing when it did not finish in time: that thread is left to
// end alone (never joined) and its result dropped. While one such thread is
// still running, none is started and nothing is returned at once, so that a
// hung /proc does not gather threads nor cost each later look the limit.
std::optional<std::vector<PortHolder>>
FindPortHoldersWithin(const std::string& procRoot, dev_t device, std::chrono::milliseconds limit);

// The program name of pid under procRoot; empty when it cannot be read.
// Never waits (a FIFO there reads as no name); any thread.
std::string ProgramName(const std::string& procRoot, pid_t pid);

} // namespace serial
