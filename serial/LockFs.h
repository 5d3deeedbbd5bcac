// One short wrapper per system call on lock files, their folder and other
// small files read without waiting (a process's name under /proc). None
// raises: each returns 0 or the errno of its failure (EINTR retried). None
// waits on another process: links at a lock's name are not followed, and a
// file is opened for reading without waiting (a FIFO there cannot hold us).
// Any thread.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>

namespace serial::lockfs {

// What the file system says of one entry.
struct Entry {
    mode_t type = 0; // the S_IFMT bits
    dev_t dev = 0;
    ino_t ino = 0;
    std::time_t mtime = 0;
};

// lstat: the entry at path itself, a symbolic link not followed.
int Look(const std::string& path, Entry& entry);
// fstat of an open file.
int Status(int fd, Entry& entry);
// Opens path for reading: O_NONBLOCK, O_NOFOLLOW (a link gives ELOOP),
// O_NOCTTY, close-on-exec. fd is -1 on failure.
int OpenForReading(const std::string& path, int& fd);
// Opens a folder for an flock on it. fd is -1 on failure.
int OpenFolder(const std::string& path, int& fd);
// Reads at most max bytes from the start of fd into content.
int ReadStart(int fd, std::size_t max, std::string& content);
void Close(int fd) noexcept;
// Makes a new file (O_EXCL, not through a link) with content and mode (less
// the umask).
// A partly written file is left in place: the caller removes it.
int CreateWith(const std::string& path, const std::string& content, mode_t mode);
// link(2): to must not exist yet.
int Link(const std::string& from, const std::string& to);
// unlink(2), or rmdir(2) for a folder (type S_IFDIR).
int Remove(const std::string& path, mode_t type);
// flock(LOCK_EX | LOCK_NB): EWOULDBLOCK while another open holds it.
int TryLockExclusive(int fd);

} // namespace serial::lockfs
