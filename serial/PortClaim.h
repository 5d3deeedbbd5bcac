// Takes a serial device for this process, and lets go of it again: the UUCP
// lock, the open descriptor with flock and TIOCEXCL, and the look for other
// programs that hold the device. A port shared with another reader would
// split the drive's bytes between the two, so such a connect is refused.
//
// The look and the open cannot be one atomic step. The order keeps the gap
// small: our lock file first (a terminal that honours it keeps away from
// then on), then the open with flock and TIOCEXCL (further opens fail, but
// root's), and only then the look under /proc, which sees every holder that
// opened before. What remains: root programs that ignore both locks and open
// after the look, and holders under /proc that we may not read.
//
// The look runs on a thread of its own and is waited for at most
// HolderSearch::scanLimit (a descriptor on a hung network mount can stop it
// for good). One that does not finish refuses the connect: without it no
// one can say the drive's bytes would not be split. The thread is left to
// end alone, and while it runs later claims are refused at once.
#pragma once

#include "serial/LockFile.h"

#include <chrono>
#include <memory>
#include <string>

namespace serial {

// Where a claim looks; tests point it at fake trees.
struct HolderSearch {
    std::string procRoot = "/proc";
    std::string lockDir = "/var/lock";
    // The longest wait for the look under procRoot (it takes a fifth of a
    // second with a few thousand processes).
    std::chrono::milliseconds scanLimit{2000};
};

class PortClaim {
public:
    // Raises what tty::OpenTty and tty::LockExclusive raise; "Порт занят
    // другой программой" followed by who holds the device, where known, when
    // a live lock or another process holds it; InvalidLockText when a lock
    // file that is no valid lock could not be removed; and
    // HolderScanUnfinishedText when the look did not finish in time. Leaves
    // nothing behind on failure. Waits on no other process, at most
    // scanLimit in all for the look; for the thread that opens ports.
    PortClaim(const std::string& device, const HolderSearch& where);
    // Clears TIOCEXCL, closes the device, removes our lock. Never raises.
    ~PortClaim();
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;

    int Fd() const { return fd_; }

private:
    void Release() noexcept;

    int fd_ = -1;
    // Only the flag we set (or took over from a holder that is gone) is ours
    // to clear: root may have opened past a live holder's.
    bool exclusiveOurs_ = false;
    std::unique_ptr<LockFile> lock_;
};

} // namespace serial
