// The other programs of the tests: plain sockets that connect, write and
// read as a script or a shell pipe would, and a sink that stands in for the
// drive session's write gate.
#pragma once

#include "remote/LineSink.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

class RawClient {
public:
    // Connects (blocking), then goes non-blocking. Connected() tells.
    static RawClient Unix(const QString& path);
    static RawClient Tcp(const QHostAddress& address, quint16 port);
    RawClient(RawClient&& other) noexcept;
    ~RawClient();

    bool Connected() const { return fd_ >= 0; }
    int ConnectError() const { return connectError_; }

    // Writes what the socket takes now; returns the count (0 when full).
    qsizetype WriteSome(const QByteArray& bytes);
    // Writes all of bytes, running the event loop while the socket is full.
    bool Send(const QByteArray& bytes, int timeoutMs = 5000);
    // Waits, the event loop running, until the server has read everything
    // sent (nothing left in our socket's queue).
    bool WaitTaken(int timeoutMs = 5000) const;
    // Reads, the event loop running, until at least n bytes came in all.
    bool WaitReceived(qsizetype n, int timeoutMs = 5000);
    // Reads until the server closes the connection.
    bool WaitClosedByServer(int timeoutMs = 5000);
    const QByteArray& Received() const { return received_; }
    void Close();

private:
    explicit RawClient(int fd, int err) : fd_(fd), connectError_(err) {}
    // Reads what is there; false once the server has closed.
    bool ReadNow();

    int fd_ = -1;
    int connectError_ = 0;
    QByteArray received_;
};

class FakeSink : public remote::LineSink {
public:
    bool owned = false;
    int waitOffers = 0;   // answer Wait to this many offers
    QString refuseReason; // when set, refuse every line
    QList<QByteArray> lines;
    QByteArray All() const { return lines.join(); }

    bool LineOwned() const override { return owned; }
    Result Submit(const QByteArray& line) override;
};
