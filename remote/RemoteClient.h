// One attached program: its connection, the bytes it sent that are not yet a
// whole line, and whether it has gone. Used by RemoteServer on its thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace remote {

class RemoteClient {
public:
    // io is a connected QLocalSocket or QTcpSocket, owned by the caller;
    // abort drops it at once, unsent output and all.
    RemoteClient(int id, QString peer, QIODevice* io, std::function<void()> abort);

    int Id() const { return id_; }
    const QString& Peer() const { return peer_; }
    QIODevice* Io() const { return io_; }

    // The oldest whole line held, CR included; empty when there is none.
    QByteArray FrontLine() const;
    // Forgets the line FrontLine() gave.
    void PopLine(qsizetype size) { held_.remove(0, size); }
    // Bytes held that are not yet a whole line, or wait for their turn.
    qsizetype Held() const { return held_.size(); }
    // Moves up to max bytes from the connection into what is held; returns
    // how many came (0: none waiting).
    qsizetype ReadMore(qsizetype max);
    // Bytes the connection has that ReadMore has not taken yet.
    qint64 Waiting() const;
    // Drops what is held; returns how many bytes that was.
    qsizetype DropHeld();

    // Queues bytes for the program unless that would leave more than bound
    // bytes unsent; then returns false and queues nothing. A connection
    // already closed takes nothing and is not full.
    bool Send(const QByteArray& bytes, qint64 bound);
    void Abort() const { abort_(); }

    // The program has gone (or was sent away); what it sent whole may still
    // wait for the line.
    bool departed = false;

private:
    int id_;
    QString peer_;
    QIODevice* io_;
    std::function<void()> abort_;
    QByteArray held_;
};

} // namespace remote
