// The host's end of the simulated drive for tests: the slave opened raw and
// non-blocking, with waits that end on expected text rather than on time.
#pragma once

#include <QByteArray>
#include <string>

class HostSide {
public:
    explicit HostSide(const std::string& path);
    ~HostSide();
    HostSide(const HostSide&) = delete;
    HostSide& operator=(const HostSide&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Writes all of bytes; false on a write error or after 10 s.
    bool send(const QByteArray& bytes);
    // Reads until text has arrived after the previous match (or the start);
    // true when it has, false after timeoutMs or on a read error.
    bool waitFor(const QByteArray& text, int timeoutMs = 20000);
    // True when the line hangs up (the drive's end closed) within timeoutMs.
    bool waitForHangup(int timeoutMs = 20000);
    // Everything read so far.
    const QByteArray& seen() const { return seen_; }

private:
    int fd_ = -1;
    QByteArray seen_;
    qsizetype from_ = 0;
};
