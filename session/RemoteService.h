// Other programs at the drive: the socket server (remote/RemoteServer.h)
// joined to the drive session.
// - Every byte the drive sends goes to every client, exactly as received
//   (no CR+LF rule, nothing skipped), in order. What the program sends is
//   not echoed to them, as a terminal program expects: the drive's own echo
//   reaches them.
// - Clients' lines go through the write gate as the owner "remote"
//   (RemoteSessionSink.h). Their input waits while a download or a script
//   holds the line and goes on when the session says the line is free, or
//   shortly after a full write queue.
// - The session log notes each client's arrival, departure and lines, and
//   input of theirs that was not sent.
// Thread: the UI thread. The session must outlive the service.
#pragma once

#include "remote/ListenSpec.h"
#include "remote/RemoteServer.h"
#include "session/RemoteSessionSink.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace session {

class DriveSession;
class LineObserver;

class RemoteService : public QObject {
    Q_OBJECT
public:
    // How soon input is offered again after the write queue was full.
    static constexpr int kQueueRetryMs = 20;

    explicit RemoteService(DriveSession& session, QObject* parent = nullptr);
    // Sends every client away and removes the socket file.
    ~RemoteService() override;

    // Serves spec. A Unix spec without a path serves the default socket of
    // port (remote::DefaultSocketPath, under $XDG_RUNTIME_DIR). False with a
    // one-line error and nothing served on failure.
    bool Listen(remote::ListenSpec spec, const QString& port, QString& error);

    // Its signals say who comes and goes; the session log hears them already.
    remote::RemoteServer& Server() { return server_; }

private:
    struct Relay;
    void NoteArrived(int client, const QString& peer);
    void NoteLeft(int client, const QString& why);
    void NoteWrote(int client, const QByteArray& line);
    void NoteOther(int client, const QString& text);

    DriveSession& session_;
    RemoteSessionSink sink_;
    remote::RemoteServer server_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<LineObserver> observer_;
    QTimer retry_;
    // The server notes why it sends a client away just before it says the
    // client left: the log says it once.
    int lastNoted_ = 0;
    QString lastNote_;
};

} // namespace session
