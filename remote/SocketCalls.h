// One short wrapper per system call the socket file needs, each returning 0
// or the errno of the failure, so callers word their own message. Any thread.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace remote::calls {

// lstat(path); ENOENT when nothing is there.
int Lstat(const std::string& path, struct stat& st);
// stat(path), following links (a folder named through a link).
int Stat(const std::string& path, struct stat& st);
// mkdir(path, 0700).
int MakePrivateDir(const std::string& path);
// mkdtemp(pattern), pattern ending in XXXXXX and replaced in place; the folder is 0700.
int MakeTempDir(std::string& pattern);
int RemoveDir(const std::string& path);
int Unlink(const std::string& path);
int Chmod(const std::string& path, mode_t mode);
// renameat2(RENAME_NOREPLACE): EEXIST when to is taken, never replaced.
int RenameNoReplace(const std::string& from, const std::string& to);

// A stream socket of AF_UNIX, non-blocking and close-on-exec, into fd.
int NewUnixSocket(int& fd);
// Whether path fits a socket address (107 bytes on Linux).
bool FitsAddress(const std::string& path);
// bind() to path; ENAMETOOLONG when the path does not fit an address.
int BindUnix(int fd, const std::string& path);
int Listen(int fd);
// A blocking connect() to path: 0 when someone answers, ECONNREFUSED when
// nobody listens on the file.
int ProbeUnix(const std::string& path);
// accept4() of one waiting connection, non-blocking and close-on-exec;
// EAGAIN when none waits.
int Accept(int listener, int& fd);
// The peer's process id (SO_PEERCRED); 0 when unknown.
pid_t PeerPid(int fd);
void Close(int fd);

} // namespace remote::calls
