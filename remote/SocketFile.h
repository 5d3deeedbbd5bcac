// The file of a listening UNIX socket that only its owner can reach: mode
// 0600 in a folder no one else may write, never connectable by others even
// for a moment, replacing a stale file of an earlier run but never the
// socket of a copy still running. UI thread or any one thread.
#pragma once

#include <QString>

#include <sys/types.h>

namespace remote {

// Makes folder (and any missing folder above it) with mode 0700, or checks
// the one there: a folder of ours that neither group nor others may write.
// False with a one-line error otherwise.
bool EnsurePrivateFolder(const QString& folder, QString& error);

class SocketFile {
public:
    SocketFile() = default;
    // Removes the file if it is still ours, closes the socket.
    ~SocketFile();
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

    // Serves path: checks its folder (EnsurePrivateFolder), replaces a stale
    // socket there (one nobody answers on), binds a listening socket in a
    // private folder beside it, sets 0600 and moves it into place without
    // replacing anything. Refuses a path that is no socket, one of another
    // user, and one another program answers on. Returns the listening
    // descriptor (non-blocking; this object keeps it) or -1 with error set
    // and nothing left behind.
    int Open(const QString& path, QString& error);
    // Removes the file if it is still the one Open placed; closes the socket.
    void Close();

    int Descriptor() const { return fd_; }
    const QString& Path() const { return path_; }

private:
    bool ClearStale(const std::string& path, QString& error);
    int Publish(const std::string& path, QString& error);

    int fd_ = -1;
    QString path_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

} // namespace remote
