/*
 * Wraps the system calls behind the pseudo-terminal. openPty builds a master/slave pair step by
 * step and closes what it opened on the first failure; closePty releases a pair; placeSymlink and
 * removeSymlink keep a stable name pointing at the slave. Each failing call becomes a message
 * "call: strerror(errno)" through failed, and read, write and tcsetattr are repeated on EINTR.
 */
#include "tools/drive-sim/Pty.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace drivesim {
namespace {

// Returns false so it can end a chain of && tests; it must run before any other call changes
// errno.
bool failed(const char* what, std::string& error) {
    error = std::string(what) + ": " + std::strerror(errno);
    return false;
}

// Repeats call while it fails with EINTR; any other result comes back unchanged, with errno as the
// call left it.
template <class Call> auto retry(Call call) {
    for (;;) {
        const auto r = call();
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

// cfmakeraw turns off echo, line editing and character translation on the slave, so bytes pass
// between host and drive unchanged.
bool makeRaw(int fd, std::string& error) {
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return failed("tcgetattr", error);
    cfmakeraw(&t);
    if (retry([&] { return tcsetattr(fd, TCSANOW, &t); }) != 0)
        return failed("tcsetattr", error);
    return true;
}

} // namespace

long readRetry(int fd, char* buf, unsigned long len) {
    return retry([&] { return ::read(fd, buf, len); });
}

long writeRetry(int fd, const char* buf, unsigned long len) {
    return retry([&] { return ::write(fd, buf, len); });
}

bool openPty(PtyPair& pty, std::string& error) {
    PtyPair p;
    p.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (p.master < 0)
        return failed("posix_openpt", error);
    char name[PATH_MAX];
    // Each failed call returns false and stops the chain, so error names the first call that
    // failed.
    bool ok = (grantpt(p.master) == 0 || failed("grantpt", error)) &&
              (unlockpt(p.master) == 0 || failed("unlockpt", error)) &&
              (ptsname_r(p.master, name, sizeof name) == 0 || failed("ptsname_r", error));
    if (ok) {
        p.path = name;
        p.slave = retry([&] { return ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC); });
        ok = (p.slave >= 0 || failed("open slave", error)) && makeRaw(p.slave, error);
    }
    if (ok) {
        // Non-blocking, the drive's reads and writes return EAGAIN instead of stalling its poll
        // loop.
        const int flags = fcntl(p.master, F_GETFL);
        ok = (flags >= 0 && fcntl(p.master, F_SETFL, flags | O_NONBLOCK) == 0) ||
             failed("fcntl", error);
    }
    // closePty closes only descriptors that are open, so any failure point leaves nothing open and
    // the caller's pty untouched.
    if (!ok) {
        closePty(p);
        return false;
    }
    pty = std::move(p);
    return true;
}

void closePty(PtyPair& pty) {
    // close() is not retried: on Linux the descriptor is gone even after EINTR.
    if (pty.slave >= 0)
        ::close(pty.slave);
    if (pty.master >= 0)
        ::close(pty.master);
    pty = PtyPair{};
}

bool placeSymlink(const std::string& link, const std::string& target, std::string& error) {
    struct stat st {};
    // A missing link is fine; anything at that path other than a symlink is refused.
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = link + ": exists and is not a symbolic link";
        return false;
    }
    // A stale ".new" would make symlink fail, so it is removed first; rename then replaces link in
    // one step. failed runs before unlink, so error keeps rename's errno.
    const std::string tmp = link + ".new";
    ::unlink(tmp.c_str());
    if (::symlink(target.c_str(), tmp.c_str()) != 0)
        return failed(("symlink " + tmp).c_str(), error);
    if (::rename(tmp.c_str(), link.c_str()) != 0) {
        failed(("rename to " + link).c_str(), error);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void removeSymlink(const std::string& link, const std::string& target) {
    char buf[PATH_MAX];
    // readlink writes no terminator, so exactly n bytes are compared; a link that now points
    // elsewhere is left alone.
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    if (n >= 0 && std::string(buf, static_cast<std::size_t>(n)) == target)
        ::unlink(link.c_str());
}

} // namespace drivesim
