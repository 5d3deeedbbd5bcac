/*
 * Each wrapper turns the system call's -1 and errno convention into a returned errno, 0 on
 * success, and copies stat results into Entry. The calls that can be interrupted while waiting
 * (open, pread, write, flock) are retried on EINTR through tty::RetryEintr. LockFile chains them:
 * Look, then OpenForReading and Status on the opened file, to examine a lock; ReadStart for its
 * content; CreateWith and Link to place one; Remove to clear one.
 */
#include "serial/LockFs.h"

#include "serial/PosixTty.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace serial::lockfs {

namespace {

// errno is read at once, before any other call can overwrite it.
int Result(int r) {
    return r == -1 ? errno : 0;
}

void Fill(const struct stat& st, Entry& entry) {
    entry.type = st.st_mode & S_IFMT;
    entry.dev = st.st_dev;
    entry.ino = st.st_ino;
    // Only whole seconds are kept; LockFile compares this with time() to tell a lock still being
    // written from an old one.
    entry.mtime = st.st_mtim.tv_sec;
}

int OpenFd(const std::string& path, int flags, int& fd, mode_t mode = 0) {
    // O_CLOEXEC is added to every open, so no descriptor opened here survives an exec.
    fd = tty::RetryEintr([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
    return Result(fd);
}

} // namespace

int Look(const std::string& path, Entry& entry) {
    struct stat st {};
    const int err = Result(::lstat(path.c_str(), &st));
    if (err == 0)
        Fill(st, entry);
    return err;
}

int Status(int fd, Entry& entry) {
    struct stat st {};
    const int err = Result(::fstat(fd, &st));
    if (err == 0)
        Fill(st, entry);
    return err;
}

int OpenForReading(const std::string& path, int& fd) {
    return OpenFd(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, fd);
}

int OpenFolder(const std::string& path, int& fd) {
    return OpenFd(path, O_RDONLY | O_DIRECTORY, fd);
}

int ReadStart(int fd, std::size_t max, std::string& content) {
    content.resize(max);
    const ssize_t n = tty::RetryEintr([&] { return ::pread(fd, content.data(), max, 0); });
    // On failure n is -1, so content is emptied instead of being resized from a negative count.
    content.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return Result(static_cast<int>(n));
}

void Close(int fd) noexcept {
    ::close(fd);
}

int CreateWith(const std::string& path, const std::string& content, mode_t mode) {
    int fd = -1;
    if (const int err = OpenFd(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, fd, mode); err != 0)
        return err;
    const ssize_t n = tty::RetryEintr([&] { return ::write(fd, content.data(), content.size()); });
    // A short write sets no errno, so it is reported as EIO.
    const int err = n == static_cast<ssize_t>(content.size()) ? 0 : (n < 0 ? errno : EIO);
    ::close(fd);
    return err;
}

int Link(const std::string& from, const std::string& to) {
    return Result(::link(from.c_str(), to.c_str()));
}

int Remove(const std::string& path, mode_t type) {
    // type is what Look found at the name, since unlink fails on a folder.
    return Result(type == S_IFDIR ? ::rmdir(path.c_str()) : ::unlink(path.c_str()));
}

int TryLockExclusive(int fd) {
    return Result(tty::RetryEintr([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }));
}

} // namespace serial::lockfs
