/*
 * Publishes a listening UNIX socket at a path only its owner can reach, and removes it again. Open
 * runs four steps in order: EnsurePrivateFolder checks or makes the parent folder, the path's
 * length is checked, ClearStale removes a leftover socket nobody answers on, and Publish binds in
 * a temporary private folder and renames the socket into place. Publish records the file's device
 * and inode, and Close compares them, so Close removes only the file this object placed. Each
 * failure becomes a one-line message built from the errno.
 */
#include "remote/SocketFile.h"

#include "remote/SocketCalls.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace remote {

namespace {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString Refusal(const QString& path, const QString& why) {
    return QStringLiteral("Cannot serve on %1: %2.").arg(path, why);
}

// Checks a folder that exists: a folder, ours, writable by us alone.
bool CheckFolder(const QString& folder, const struct stat& st, QString& error) {
    if (!S_ISDIR(st.st_mode)) {
        error = QStringLiteral("Cannot serve in %1: it is not a folder.").arg(folder);
    } else if (st.st_uid != ::geteuid()) {
        error =
            QStringLiteral("Cannot serve in %1: the folder belongs to another user.").arg(folder);
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // The mode is shown as four octal digits, so a folder of mode 0775 reads "(mode 0775)".
        error = QStringLiteral("Cannot serve in %1: others may write to the folder (mode %2).")
                    .arg(folder)
                    .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    } else {
        return true;
    }
    return false;
}

// Makes folder and what is missing above it, each 0700 (mkdir's mode is only
// ever narrowed by the umask).
bool MakeFolders(const QString& folder, QString& error) {
    const QString parent = QFileInfo(folder).absolutePath();
    struct stat st;
    // The recursion climbs while the parent is missing and stops at the root, where absolutePath
    // gives back the folder itself. For /a/b/c with only /a present, /a/b is made before /a/b/c.
    if (parent != folder && calls::Stat(Native(parent), st) == ENOENT &&
        !MakeFolders(parent, error)) {
        return false;
    }
    const int err = calls::MakePrivateDir(Native(folder));
    // EEXIST is accepted because another process may make the same folder in between;
    // EnsurePrivateFolder then checks whatever is there.
    if (err != 0 && err != EEXIST) {
        error = QStringLiteral("Cannot make the folder %1: %2.").arg(folder, Reason(err));
        return false;
    }
    return true;
}

} // namespace

bool EnsurePrivateFolder(const QString& folder, QString& error) {
    struct stat st;
    int err = calls::Stat(Native(folder), st);
    if (err == ENOENT) {
        if (!MakeFolders(folder, error))
            return false;
        err = calls::Stat(Native(folder), st);
    }
    if (err != 0) {
        error = QStringLiteral("Cannot serve in %1: %2.").arg(folder, Reason(err));
        return false;
    }
    return CheckFolder(folder, st, error);
}

SocketFile::~SocketFile() {
    Close();
}

int SocketFile::Open(const QString& path, QString& error) {
    if (fd_ >= 0) {
        error = Refusal(path, QStringLiteral("a socket is open already"));
        return -1;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!EnsurePrivateFolder(QFileInfo(absolute).absolutePath(), error))
        return -1;
    const std::string native = Native(absolute);
    // rename() would place a longer one where no client could name it.
    if (!calls::FitsAddress(native)) {
        error = Refusal(absolute, QStringLiteral("the path is too long for a socket"));
        return -1;
    }
    // The length is checked before ClearStale, so an unusable path leaves an existing socket
    // untouched.
    if (!ClearStale(native, error))
        return -1;
    fd_ = Publish(native, error);
    if (fd_ >= 0)
        path_ = absolute;
    return fd_;
}

void SocketFile::Close() {
    if (fd_ < 0)
        return;
    struct stat st;
    const std::string native = Native(path_);
    // Another copy may have replaced a file we lost; that one is not ours.
    if (calls::Lstat(native, st) == 0 && st.st_dev == dev_ && st.st_ino == ino_)
        calls::Unlink(native);
    calls::Close(fd_);
    fd_ = -1;
    path_.clear();
}

bool SocketFile::ClearStale(const std::string& path, QString& error) {
    const QString shown = QFile::decodeName(path.c_str());
    struct stat st;
    const int err = calls::Lstat(path, st);
    if (err == ENOENT)
        return true;
    if (err != 0) {
        error = Refusal(shown, Reason(err));
        return false;
    }
    if (!S_ISSOCK(st.st_mode)) {
        error = Refusal(shown, QStringLiteral("it exists and is not a socket"));
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = Refusal(shown, QStringLiteral("the socket there belongs to another user"));
        return false;
    }
    // A socket of ours that someone answers on belongs to a running copy. Only ECONNREFUSED,
    // nobody listening, marks the file stale; any other probe error refuses as well, so an unclear
    // case never deletes the file.
    const int probe = calls::ProbeUnix(path);
    if (probe == 0) {
        error = Refusal(shown, QStringLiteral("another running program serves it"));
        return false;
    }
    if (probe != ECONNREFUSED) {
        error = Refusal(shown, Reason(probe));
        return false;
    }
    const int gone = calls::Unlink(path);
    if (gone != 0 && gone != ENOENT) {
        error = Refusal(shown, Reason(gone));
        return false;
    }
    return true;
}

// The socket is bound inside a fresh 0700 folder, so whatever mode the umask
// gives it no one else can connect before it is 0600; the move into place is
// atomic and replaces nothing, so of two copies starting at once one wins.
int SocketFile::Publish(const std::string& path, QString& error) {
    const QString shown = QFile::decodeName(path.c_str());
    const std::string folder = Native(QFileInfo(shown).absolutePath());
    // The temporary folder sits beside the target so the rename stays within one file system. Its
    // bound path adds 17 bytes to the folder's, while the target adds 1 plus the name's length. So
    // a name shorter than 16 bytes can pass FitsAddress yet fail BindUnix with ENAMETOOLONG.
    std::string temp = folder + "/.vornik-XXXXXX";
    int err = calls::MakeTempDir(temp);
    if (err != 0) {
        error = Refusal(shown, Reason(err));
        return -1;
    }
    const std::string bound = temp + "/s";
    int fd = -1;
    err = calls::NewUnixSocket(fd);
    if (err == 0)
        err = calls::BindUnix(fd, bound);
    if (err == 0)
        err = calls::Chmod(bound, 0600);
    if (err == 0)
        err = calls::Listen(fd);
    // With RENAME_NOREPLACE, a concurrent start that placed its socket first turns this step into
    // EEXIST.
    const bool placed = err == 0 && (err = calls::RenameNoReplace(bound, path)) == 0;
    struct stat st;
    // The inode is read back through the final path; if that fails, the file just placed is
    // removed so nothing is left behind.
    if (placed && (err = calls::Lstat(path, st)) != 0)
        calls::Unlink(path);
    // After a successful rename bound no longer exists and this unlink simply fails. After a
    // failure it removes the socket, so the temporary folder is empty and can be removed.
    calls::Unlink(bound);
    calls::RemoveDir(temp);
    if (err == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        return fd;
    }
    if (fd >= 0)
        calls::Close(fd);
    if (err == EEXIST)
        error = Refusal(shown, QStringLiteral("another running program serves it"));
    else if (err == ENAMETOOLONG)
        error = Refusal(shown, QStringLiteral("the path is too long for a socket"));
    else
        error = Refusal(shown, Reason(err));
    return -1;
}

} // namespace remote
