/*
 * Serves the drive session's line to local or TCP clients: Listen opens a Unix socket or one
 * QTcpServer per address, each accepted connection becomes a RemoteClient under a fresh id, and
 * readyRead runs Service, which pumps whole CR-ended lines into the LineSink while the line is
 * free. A client that leaves or is sent away is only marked departed; Finish removes its record
 * once no whole line or unread input remains, so lines it sent whole still reach the drive. When
 * the sink answers Wait or another owner holds the line, reading stops until ResumeInput services
 * the clients again.
 */
#include "remote/RemoteServer.h"

#include "remote/LineSink.h"
#include "remote/SocketCalls.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

namespace remote {

namespace {

// What Qt reads ahead of us per client: small, so that a client whose input
// is not read soon fills the kernel's buffer and waits.
constexpr qint64 kReadChunk = 64 * 1024;

QString PeerOf(const QTcpSocket& socket) {
    const QHostAddress a = socket.peerAddress();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                             : a.toString();
    return host + QLatin1Char(':') + QString::number(socket.peerPort());
}

bool IsLoopbackPair(const QList<QHostAddress>& addresses) {
    // Matches only the default from "tcp:PORT", in that order, so an explicitly named ::1 is never
    // skipped.
    return addresses == QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost),
                                            QHostAddress(QHostAddress::LocalHostIPv6)};
}

// A machine without IPv6 has no ::1; the loopback pair then is 127.0.0.1.
bool NoIpv6(const QTcpServer& server) {
    return server.serverError() == QAbstractSocket::UnsupportedSocketOperationError ||
           server.serverError() == QAbstractSocket::SocketAddressNotAvailableError;
}

} // namespace

RemoteServer::RemoteServer(LineSink& sink, QObject* parent) : QObject(parent), sink_(sink) {}

RemoteServer::~RemoteServer() {
    // Whoever listens may be half gone already.
    blockSignals(true);
    Close();
}

bool RemoteServer::Listen(const ListenSpec& spec, QString& error) {
    if (IsListening()) {
        error = QStringLiteral("Already serving %1.").arg(Describe(serving_));
        return false;
    }
    if (spec.kind == ListenSpec::Kind::Unix)
        return ListenUnix(spec.path, error);
    return ListenTcp(spec, error);
}

bool RemoteServer::ListenUnix(const QString& path, QString& error) {
    if (path.isEmpty()) {
        error = QStringLiteral("No socket path to serve on.");
        return false;
    }
    const int fd = socketFile_.Open(path, error);
    if (fd < 0)
        return false;
    acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, &RemoteServer::AcceptUnix);
    serving_ = ListenSpec{ListenSpec::Kind::Unix, socketFile_.Path(), {}, 0};
    return true;
}

bool RemoteServer::ListenTcp(const ListenSpec& spec, QString& error) {
    ListenSpec served{ListenSpec::Kind::Tcp, {}, {}, spec.port};
    for (const QHostAddress& address : spec.addresses) {
        auto* server = new QTcpServer(this);
        if (!server->listen(address, served.port)) {
            const bool skip = IsLoopbackPair(spec.addresses) &&
                              address == QHostAddress(QHostAddress::LocalHostIPv6) &&
                              NoIpv6(*server);
            const ListenSpec one{ListenSpec::Kind::Tcp, {}, {address}, served.port};
            error =
                QStringLiteral("Cannot serve on %1: %2.").arg(Describe(one), server->errorString());
            delete server;
            if (skip)
                continue;
            // Any other failure closes the servers already opened, and the error names the address
            // that failed.
            Close();
            return false;
        }
        // Port 0 took a free port on the first address; the rest share it.
        served.port = server->serverPort();
        served.addresses << address;
        connect(server, &QTcpServer::newConnection, this, [this, server] { AcceptTcp(server); });
        tcpServers_.push_back(server);
    }
    // Reached with nothing open only when spec had no addresses.
    if (tcpServers_.empty()) {
        if (error.isEmpty())
            error = QStringLiteral("No address to serve on.");
        return false;
    }
    error.clear();
    serving_ = served;
    return true;
}

void RemoteServer::Close() {
    // Ids are copied first because SendAway and Finish can erase records from clients_ during the
    // loop.
    std::vector<int> ids;
    for (const auto& [id, client] : clients_)
        ids.push_back(id);
    for (int id : ids) {
        SendAway(id, QStringLiteral("the server closed"));
        Finish(id);
    }
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    socketFile_.Close();
    for (QTcpServer* server : tcpServers_)
        delete server;
    tcpServers_.clear();
    serving_ = ListenSpec();
}

bool RemoteServer::IsListening() const {
    return acceptNotifier_ != nullptr || !tcpServers_.empty();
}

int RemoteServer::ClientCount() const {
    return attached_;
}

void RemoteServer::AcceptUnix() {
    int fd = -1;
    // Errors other than "none waiting" (out of descriptors) are retried when
    // the notifier fires again.
    while (calls::Accept(socketFile_.Descriptor(), fd) == 0) {
        // The peer's pid is asked of the raw descriptor before Qt takes it over; 0 or less names
        // the client "local".
        const pid_t pid = calls::PeerPid(fd);
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            calls::Close(fd);
            delete socket;
            continue;
        }
        socket->setReadBufferSize(kReadChunk);
        const QString peer = pid > 0 ? QStringLiteral("pid %1").arg(pid) : QStringLiteral("local");
        const int id = Attach(socket, peer, [socket] { socket->abort(); });
        connect(
            socket, &QLocalSocket::disconnected, this,
            [this, id] { OnGone(id, QStringLiteral("disconnected")); }, Qt::QueuedConnection);
        Service(id);
    }
}

void RemoteServer::AcceptTcp(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // nextPendingConnection makes the socket a child of its QTcpServer; reparenting keeps it
        // alive when Close deletes that server.
        socket->setParent(this);
        socket->setReadBufferSize(kReadChunk);
        const int id = Attach(socket, PeerOf(*socket), [socket] { socket->abort(); });
        connect(
            socket, &QAbstractSocket::disconnected, this,
            [this, id] { OnGone(id, QStringLiteral("disconnected")); }, Qt::QueuedConnection);
        Service(id);
    }
}

int RemoteServer::Attach(QIODevice* io, const QString& peer, std::function<void()> abort) {
    const int id = nextId_++;
    clients_[id] = std::make_unique<RemoteClient>(id, peer, io, std::move(abort));
    connect(io, &QIODevice::readyRead, this, [this, id] { Service(id); });
    ++attached_;
    emit clientArrived(id, peer);
    emit clientCountChanged(attached_);
    return id;
}

void RemoteServer::OnGone(int id, const QString& why) {
    const auto it = clients_.find(id);
    // A second notice, or one for a client sent away or erased, is ignored, so attached_ falls
    // once per client.
    if (it == clients_.end() || it->second->departed)
        return;
    it->second->departed = true;
    --attached_;
    emit clientLeft(id, why);
    emit clientCountChanged(attached_);
    // Offers the whole lines it left behind, and Finish removes it if none remain.
    Service(id);
}

bool RemoteServer::Service(int id) {
    const auto it = clients_.find(id);
    if (it == clients_.end())
        return true;
    // Finish runs after every pump so a departed client goes as soon as its input is spent.
    const bool free = Pump(*it->second);
    Finish(id);
    // False: the line is owned or the sink said Wait, and this client's lines still wait.
    return free;
}

bool RemoteServer::Pump(RemoteClient& client) {
    for (;;) {
        // While another owner holds the line nothing is read, so the small read buffer and then
        // the kernel's fill and the client is held back.
        if (sink_.LineOwned())
            return false;
        const QByteArray line = client.FrontLine();
        if (!line.isEmpty()) {
            if (!Offer(client, line))
                return false;
            continue;
        }
        // No CR within kLineBound held bytes: the client is sent away and its partial line
        // dropped.
        if (client.Held() >= kLineBound) {
            SendAway(
                client.Id(),
                QStringLiteral("sent a line of more than %1 bytes without CR").arg(kLineBound));
            return true;
        }
        // ReadMore gives 0 when nothing waits or the device is no longer readable; either way the
        // line is still free.
        if (client.ReadMore(kReadChunk) == 0)
            return true;
    }
}

bool RemoteServer::Offer(RemoteClient& client, const QByteArray& line) {
    const LineSink::Result result = sink_.Submit(line);
    switch (result.verdict) {
    case LineSink::Verdict::Wait:
        // The line stays at the front, to be offered again after ResumeInput.
        return false;
    case LineSink::Verdict::Accepted:
        client.PopLine(line.size());
        emit clientWrote(client.Id(), line);
        return true;
    case LineSink::Verdict::Refused:
        // A refused line is dropped with a note rather than offered again.
        client.PopLine(line.size());
        emit note(
            client.Id(),
            QStringLiteral("a line of %1 bytes not sent: %2").arg(line.size()).arg(result.reason));
        return true;
    }
    return true;
}

void RemoteServer::Finish(int id) {
    const auto it = clients_.find(id);
    // Only departed clients are removed; an attached one keeps its record however idle.
    if (it == clients_.end() || !it->second->departed)
        return;
    RemoteClient& client = *it->second;
    if (!client.FrontLine().isEmpty() || client.Waiting() > 0)
        return; // whole lines wait for the line
    const qsizetype dropped = client.DropHeld();
    if (dropped > 0)
        emit note(id, QStringLiteral("left mid-line: %1 bytes not sent").arg(dropped));
    // Signals from the device to this are cut, and deleteLater defers the delete to the event
    // loop, as Finish can run inside a signal the device itself emitted.
    client.Io()->disconnect(this);
    client.Io()->deleteLater();
    clients_.erase(it);
}

void RemoteServer::SendAway(int id, const QString& why) {
    const auto it = clients_.find(id);
    if (it == clients_.end() || it->second->departed)
        return;
    // Only marks, drops and aborts; the record stays until Finish, which each caller runs next.
    RemoteClient& client = *it->second;
    client.departed = true;
    --attached_;
    const qsizetype dropped = client.DropHeld();
    client.Abort();
    emit note(id,
              dropped > 0 ? QStringLiteral("%1; %2 bytes not sent").arg(why).arg(dropped) : why);
    emit clientLeft(id, why);
    emit clientCountChanged(attached_);
}

void RemoteServer::Broadcast(const QByteArray& bytes) {
    // Slow clients are collected and sent away after the loop, since SendAway and Finish change
    // clients_.
    std::vector<int> full;
    for (const auto& [id, client] : clients_) {
        if (!client->departed && !client->Send(bytes, kOutputBound))
            full.push_back(id);
    }
    for (int id : full) {
        SendAway(id, QStringLiteral("closed: it read too slowly and %1 bytes waited unsent")
                         .arg(kOutputBound));
        Finish(id);
    }
}

void RemoteServer::ResumeInput() {
    std::vector<int> ids;
    for (const auto& [id, client] : clients_)
        ids.push_back(id);
    for (int id : ids) {
        // Stops at the first client that finds the line taken again; the rest wait for the next
        // ResumeInput.
        if (!Service(id))
            return;
    }
}

} // namespace remote
