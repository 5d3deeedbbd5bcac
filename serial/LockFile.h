// The UUCP lock file convention for serial devices: dir/LCK..NAME holds the
// PID of the program that uses the device, as ten characters and a newline
// (the HDB form). Other terminals that honour it keep away from the port
// while we hold it, and we keep away from theirs. A lock whose process is
// gone is stale and may be removed by anyone.
//
// Anything else at that name is no valid lock: a FIFO, folder, symbolic link,
// device or socket, or a file naming no process (once it is old enough not
// to be a lock still being written by a program that writes in place). It is
// removed as a stale one would be; where that fails it keeps us away, and
// Fault() says why, so that the operator can be told how to remove it.
//
// Removing a lock that is not live happens with an flock held on the folder,
// among our copies: the one that judged it is the one removed, never a fresh
// lock another copy made in between.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace serial {

// "LCK.." and the device's path below /dev with '/' as '_' ("/dev/ttyUSB0"
// gives LCK..ttyUSB0, "/dev/pts/3" LCK..pts_3); outside /dev its last part.
std::string LockFileName(const std::string& device);

// The PID a lock file's content names: the HDB text (blanks, digits, a
// newline) or the old form of four binary bytes. 0 when it names none.
pid_t LockFilePid(std::string_view content);

// Why the lock that keeps us away is no valid lock.
enum class LockFault {
    None,       // a live process's lock, or one being written
    NotRegular, // FoundType() says what it is instead
    NoPid,      // a regular file whose content names no process
    Unreadable, // we may not read it, so cannot judge it
};

class LockFile {
public:
    // Looks at dir/LockFileName(device). A lock of a live process is left
    // alone and reported by Held(). One naming this process is left alone
    // and not reported: another port of ours holds the device, and its flock
    // decides. A stale or invalid one is removed. Then ours is made,
    // atomically (written under another name, then linked). Where dir is
    // missing or not writable for us we go on without one (Taken() false),
    // still honouring a live or invalid lock there. Never raises, never
    // waits on another process, but for the folder's flock before removing a
    // lock (our copies hold it for a few system calls; at most 2 s, then the
    // lock is left and reported held). Any thread.
    LockFile(const std::string& dir, const std::string& device);
    // Removes our lock if it still names us.
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Something at the lock's name keeps us away: Holder() is the PID of
    // its live process, 0 when there is none (Fault() says why, or a lock
    // being written, or another copy of ours busy judging it).
    bool Held() const { return held_; }
    pid_t Holder() const { return holder_; }
    LockFault Fault() const { return fault_; }
    // The S_IFMT bits of what was found at the lock's name (0: nothing).
    mode_t FoundType() const { return foundType_; }
    // The lock is ours and will be removed by the destructor.
    bool Taken() const { return taken_; }
    const std::string& Path() const { return path_; }

private:
    // 0 once ours is in place; otherwise the errno of the failed step.
    int Create() const;
    // Judges the lock in place: a live, fresh or invalid one we cannot
    // remove sets held_; a stale or invalid one is removed when mayRemove.
    // True when trying to create ours again makes sense.
    bool JudgeExisting(bool mayRemove);

    std::string dir_;
    std::string path_;
    bool taken_ = false;
    bool held_ = false;
    pid_t holder_ = 0;
    LockFault fault_ = LockFault::None;
    mode_t foundType_ = 0;
};

} // namespace serial
