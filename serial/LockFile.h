// The UUCP lock file convention for serial devices: dir/LCK..NAME holds the
// PID of the program that uses the device, as ten characters and a newline
// (the HDB form). Other terminals that honour it keep away from the port
// while we hold it, and we keep away from theirs. A lock whose process is
// gone is stale and may be removed by anyone.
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

class LockFile {
public:
    // Looks at dir/LockFileName(device). A lock of a live process is left
    // alone and reported by Held(). One naming this process is left alone
    // and not reported: another port of ours holds the device, and its flock
    // decides. A stale one is removed. Then ours is made, atomically (written
    // under another name, then linked). Where dir is missing or not writable
    // for us we go on without one (Taken() false), still honouring a live
    // lock there. Never raises.
    LockFile(const std::string& dir, const std::string& device);
    // Removes our lock if it still names us.
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Another process holds the lock: Holder() is its PID, 0 when the file
    // names none that can be read (an unknown format, or one being written).
    bool Held() const { return held_; }
    pid_t Holder() const { return holder_; }
    // The lock is ours and will be removed by the destructor.
    bool Taken() const { return taken_; }
    const std::string& Path() const { return path_; }

private:
    // 0 once ours is in place; otherwise the errno of the failed step.
    int Create() const;
    // Reads the lock in place: a live or unreadable one sets held_; a stale
    // one is removed. True when trying to create ours again makes sense.
    bool CheckExisting();

    std::string dir_;
    std::string path_;
    bool taken_ = false;
    bool held_ = false;
    pid_t holder_ = 0;
};

} // namespace serial
