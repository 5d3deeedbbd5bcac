/*
 * Joins the socket server to the drive session. Received bytes leave the line tap, cross to the UI
 * thread through the session's queue and are broadcast to clients. Client lines go through the
 * sink to the write gate. A retry timer and LineFreed resume held input, and server signals become
 * session log entries.
 */
#include "session/RemoteService.h"

#include "session/DriveSession.h"
#include "sessionlog/SessionLog.h"

namespace session {

// Where the drive's bytes go once on the UI thread; cleared when the
// service goes, so that bytes already handed over find nobody.
struct RemoteService::Relay {
    remote::RemoteServer* server = nullptr;
};

namespace {

// Takes the received bytes off the line tap (the port's worker) and hands
// them to the UI thread in the session's one queue, in order, never
// skipped.
class ReceivedToClients final : public LineObserver {
public:
    using Deliver = std::function<void(QByteArray)>;
    explicit ReceivedToClients(Deliver deliver) : deliver_(std::move(deliver)) {}
    void Seen(const LineEvent& event) noexcept override {
        if (event.kind == LineEvent::Kind::Received) {
            deliver_(QByteArray(event.bytes.data(), qsizetype(event.bytes.size())));
        }
    }

private:
    Deliver deliver_;
};

} // namespace

RemoteService::RemoteService(DriveSession& session, QObject* parent)
    : QObject(parent), session_(session), sink_(session), server_(sink_),
      relay_(std::make_shared<Relay>()) {
    relay_->server = &server_;
    // The closure holds the Relay by shared pointer, not this, so a broadcast already queued when
    // the service goes still finds a live Relay with its server cleared.
    observer_ = std::make_shared<ReceivedToClients>([&session, relay = relay_](QByteArray bytes) {
        session.ToUi([relay, bytes = std::move(bytes)] {
            if (relay->server) {
                relay->server->Broadcast(bytes);
            }
        });
    });
    session_.Tap().Add(observer_);

    retry_.setSingleShot(true);
    retry_.setInterval(kQueueRetryMs);
    // A full queue sends no signal when room returns, so the timer offers input again after
    // kQueueRetryMs; a freed line resumes it directly.
    connect(&retry_, &QTimer::timeout, &server_, &remote::RemoteServer::ResumeInput);
    sink_.OnQueueFull = [this] { retry_.start(); };
    connect(&session_, &DriveSession::LineFreed, &server_, &remote::RemoteServer::ResumeInput);

    connect(&server_, &remote::RemoteServer::clientArrived, this, &RemoteService::NoteArrived);
    connect(&server_, &remote::RemoteServer::clientLeft, this, &RemoteService::NoteLeft);
    connect(&server_, &remote::RemoteServer::clientWrote, this, &RemoteService::NoteWrote);
    connect(&server_, &remote::RemoteServer::note, this, &RemoteService::NoteOther);
}

RemoteService::~RemoteService() {
    // Removing the observer stops new deliveries; clearing the relay then covers those already
    // queued for the UI thread.
    session_.Tap().Remove(observer_.get());
    relay_->server = nullptr;
    // The server's departures must not reach a half-destroyed service.
    server_.disconnect(this);
}

bool RemoteService::Listen(remote::ListenSpec spec, const QString& port, QString& error) {
    // Only a Unix spec without a path asks for the default socket path; failure there leaves error
    // set and serves nothing.
    if (spec.kind == remote::ListenSpec::Kind::Unix && spec.path.isEmpty() &&
        !remote::DefaultSocketPath(qEnvironmentVariable("XDG_RUNTIME_DIR"), port, spec.path,
                                   error)) {
        return false;
    }
    return server_.Listen(spec, error);
}

void RemoteService::NoteArrived(int client, const QString& peer) {
    if (sessionlog::SessionLog* log = session_.Log()) {
        log->RemoteArrived(client, peer.toStdString());
    }
}

void RemoteService::NoteLeft(int client, const QString& why) {
    // If the server just noted why it sends this client away and the departure reason starts with
    // that note, the log gets an empty reason, so the text appears once.
    const bool said = client == lastNoted_ && lastNote_.startsWith(why);
    if (sessionlog::SessionLog* log = session_.Log()) {
        log->RemoteLeft(client, said ? std::string() : why.toStdString());
    }
}

void RemoteService::NoteWrote(int client, const QByteArray& line) {
    const std::size_t bytes = std::size_t(line.size());
    // Only the line's length goes to the log.
    session_.NoteAfterWrites(
        [client, bytes](sessionlog::SessionLog& log) { log.RemoteWrote(client, bytes); });
}

void RemoteService::NoteOther(int client, const QString& text) {
    // Remembered so that NoteLeft can recognise the departure that follows this note.
    lastNoted_ = client;
    lastNote_ = text;
    if (sessionlog::SessionLog* log = session_.Log()) {
        log->RemoteNote(client, text.toStdString());
    }
}

} // namespace session
