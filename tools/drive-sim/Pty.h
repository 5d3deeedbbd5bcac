// The pseudo-terminal under the simulated drive, and the few system calls
// around it, each wrapped once with its errno turned into a message.
#pragma once

#include <string>

namespace drivesim {

struct PtyPair {
    int master = -1; // non-blocking, close-on-exec
    int slave = -1;  // held by us so the host may close and reopen its own
    std::string path;
};

// Opens a pair with the slave in raw mode. On failure returns false, sets
// error and leaves no descriptor open.
bool openPty(PtyPair& pty, std::string& error);
// Closes whatever is open and clears the pair.
void closePty(PtyPair& pty);

// Points link at target by a rename over it, so a reader never sees it
// missing. Refuses to replace anything but a symbolic link.
bool placeSymlink(const std::string& link, const std::string& target, std::string& error);
// Removes link only if it still points at target.
void removeSymlink(const std::string& link, const std::string& target);

// read/write that retry EINTR; the result and errno as the calls give them.
long readRetry(int fd, char* buf, unsigned long len);
long writeRetry(int fd, const char* buf, unsigned long len);

} // namespace drivesim
