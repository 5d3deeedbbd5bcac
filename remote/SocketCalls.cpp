/*
 * Wraps each system call the socket file needs so that it returns 0 or the failing errno, and no
 * caller has to read errno itself. The wrappers take paths already encoded for the file system.
 * The three that build a socket address go through FillAddress, which bounds the path's length and
 * zero-fills the address. No wrapper keeps state, so any of them may be called alone and in any
 * order.
 */
#include "remote/SocketCalls.h"

#include "serial/PosixTty.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace remote::calls {

using serial::tty::RetryEintr;

namespace {

// Only for calls that return 0 on success and -1 with errno set; errno is read at once, before
// anything else can change it.
int Result(int rc) {
    return rc == 0 ? 0 : errno;
}

// False when path does not fit sun_path with its terminating zero.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // Zeroing first leaves a terminating zero after the copied path. An empty path is refused, and
    // so is one of sizeof sun_path bytes or more.
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

} // namespace

int Lstat(const std::string& path, struct stat& st) {
    return Result(::lstat(path.c_str(), &st));
}

int Stat(const std::string& path, struct stat& st) {
    return Result(::stat(path.c_str(), &st));
}

int MakePrivateDir(const std::string& path) {
    return Result(::mkdir(path.c_str(), 0700));
}

int MakeTempDir(std::string& pattern) {
    // mkdtemp returns a pointer rather than 0, so Result does not apply; the XXXXXX in pattern is
    // rewritten inside the string itself.
    return ::mkdtemp(pattern.data()) ? 0 : errno;
}

int RemoveDir(const std::string& path) {
    return Result(::rmdir(path.c_str()));
}

int Unlink(const std::string& path) {
    return Result(::unlink(path.c_str()));
}

int Chmod(const std::string& path, mode_t mode) {
    return Result(::chmod(path.c_str(), mode));
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    return Result(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

int NewUnixSocket(int& fd) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return fd >= 0 ? 0 : errno;
}

bool FitsAddress(const std::string& path) {
    sockaddr_un addr;
    return FillAddress(path, addr);
}

int BindUnix(int fd, const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return ENAMETOOLONG;
    return Result(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr));
}

int Listen(int fd) {
    return Result(::listen(fd, SOMAXCONN));
}

int ProbeUnix(const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return ENAMETOOLONG;
    // Opened without SOCK_NONBLOCK, so connect waits for an answer, and a file nobody listens on
    // yields ECONNREFUSED.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    // Not retried: after EINTR the attempt goes on in the background, and a
    // failed probe only makes the caller refuse the path.
    const int err = Result(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr));
    ::close(fd);
    return err;
}

int Accept(int listener, int& fd) {
    fd = RetryEintr(
        [&] { return ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); });
    return fd >= 0 ? 0 : errno;
}

pid_t PeerPid(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return 0;
    return cred.pid;
}

void Close(int fd) {
    ::close(fd);
}

} // namespace remote::calls
