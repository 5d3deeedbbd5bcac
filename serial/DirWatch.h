// Tells when entries come and go in a few folders, through one inotify
// descriptor: how the port list learns that an adapter was plugged in or
// pulled without looking again and again. The kernel creates and removes the
// device node, and udev its /dev/serial links, so watching those folders
// sees every serial device that appears or goes.
//
// Thread contract: one thread owns an instance. Nothing here waits; the owner
// watches Fd() for readability in its own event loop and then calls
// ReadEvents().
#pragma once

#include <map>
#include <string>
#include <vector>

namespace serial {

class DirWatch {
public:
    // A folder that does not exist yet is waited for: its nearest existing
    // parent is watched until it appears, and then the folder itself. When
    // inotify is not available, Fd() is -1 and nothing is ever reported.
    explicit DirWatch(std::vector<std::string> folders);
    ~DirWatch();
    DirWatch(const DirWatch&) = delete;
    DirWatch& operator=(const DirWatch&) = delete;

    int Fd() const { return fd_; }

    // Reads the pending events without waiting. True when an entry of a
    // watched folder was created, removed, renamed or changed its owner or
    // mode, or a folder waited for appeared (its entries may be new too).
    bool ReadEvents();

    // The folders watched now (for tests): the wanted ones that exist and
    // the nearest existing parents of the others.
    std::vector<std::string> Watched() const;

private:
    // Brings the set of watches in line with what exists now; true when a
    // folder waited for is watched from now on.
    bool Arm();

    int fd_ = -1;
    std::vector<std::string> folders_;
    std::map<std::string, int> watches_; // path -> watch descriptor
};

} // namespace serial
