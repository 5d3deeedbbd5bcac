// Serves the drive to other programs over a UNIX or TCP socket: every byte
// the drive sends goes to every client in order; what a client sends goes to
// the sink a whole line (up to and including CR) at a time, so two clients
// typing at once never splice each other's commands.
//
// - A client's unfinished line is held until its CR. One that leaves
//   mid-line has that part dropped with a note; its whole lines still go.
// - While the line is owned by another (LineSink::LineOwned) or the sink
//   says Wait, no client's input is read: the kernel's buffers fill and the
//   client waits. Nothing is dropped; ResumeInput() goes on from there.
// - Output to each client is bounded (kOutputBound unsent bytes); a client
//   that lets it fill is closed with a note and never slows the others.
// - A line longer than kLineBound without a CR closes its client with a note.
//
// Thread: everything, Broadcast included, on the thread the server lives on
// (the UI thread); the session's tap must deliver there.
#pragma once

#include "remote/ListenSpec.h"
#include "remote/RemoteClient.h"
#include "remote/SocketFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTcpServer;

namespace remote {

class LineSink;

class RemoteServer : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kOutputBound = 4 << 20;
    static constexpr qsizetype kLineBound = 1 << 20;

    // The sink must outlive the server.
    explicit RemoteServer(LineSink& sink, QObject* parent = nullptr);
    // Closes every client and removes the socket file.
    ~RemoteServer() override;

    // Starts serving spec (a Unix spec with its path set; see
    // DefaultSocketPath). False with a one-line error and nothing served on
    // failure. A Tcp spec of the two loopback addresses goes on without ::1
    // where the machine has no IPv6. Port 0 takes a free port (TcpPort()).
    bool Listen(const ListenSpec& spec, QString& error);
    // Stops serving: sends every client away, removes the socket file.
    void Close();
    bool IsListening() const;
    // What is served: the socket file's absolute path, or the addresses
    // actually bound and the port taken; empty when not listening.
    ListenSpec Serving() const { return serving_; }
    quint16 TcpPort() const { return serving_.port; }

    // Clients attached now (those gone with lines still waiting not counted).
    int ClientCount() const;

    // Every byte the drive sent, in order, for every client.
    void Broadcast(const QByteArray& bytes);
    // The line is free again (the download or script that owned it ended, or
    // the sink's queue has room): lines held and input waiting go on.
    void ResumeInput();

signals:
    void clientCountChanged(int count);
    // peer: "pid N" for a UNIX client, "ADDRESS:PORT" for a TCP one.
    void clientArrived(int client, const QString& peer);
    void clientLeft(int client, const QString& why);
    // One whole line of client's went to the sink, accepted.
    void clientWrote(int client, const QByteArray& line);
    // Something the session log should record: a dropped unfinished line, a
    // refused line, a client closed for its full buffer.
    void note(int client, const QString& text);

private:
    bool ListenUnix(const QString& path, QString& error);
    bool ListenTcp(const ListenSpec& spec, QString& error);
    void AcceptUnix();
    void AcceptTcp(QTcpServer* server);
    // Registers a connected socket; returns the client's number.
    int Attach(QIODevice* io, const QString& peer, std::function<void()> abort);
    void OnGone(int id, const QString& why);
    // Pumps one client, then forgets it if it has gone and nothing of it
    // waits. False once the line is owned or the sink said Wait.
    bool Service(int id);
    // Hands client's whole lines to the sink and reads more while it may.
    bool Pump(RemoteClient& client);
    // False when the sink said Wait (the line stays held).
    bool Offer(RemoteClient& client, const QByteArray& line);
    // Forgets a departed client once nothing of it waits any more.
    void Finish(int id);
    void SendAway(int id, const QString& why);

    LineSink& sink_;
    SocketFile socketFile_;
    QSocketNotifier* acceptNotifier_ = nullptr;
    std::vector<QTcpServer*> tcpServers_;
    ListenSpec serving_;
    std::map<int, std::unique_ptr<RemoteClient>> clients_;
    int nextId_ = 1;
    int attached_ = 0;
};

} // namespace remote
