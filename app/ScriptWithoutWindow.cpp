/*
 * Runs a command script with no window: HeadlessRun is handed a function that connects a drive
 * session on the port and wraps it, with the script's link over it, in a SessionLink that the run
 * then uses for every write, control line change and download. SessionLink owns both the session
 * and the link and, when destroyed, drops the link, drains what is queued for up to five seconds,
 * then disconnects. The quit signal is wired to stop the run only while Run is going, with the
 * signal's name as the reason.
 */
#include "app/ScriptWithoutWindow.h"

#include "app/QuitSignals.h"
#include "script/Headless.h"
#include "session/DriveSession.h"
#include "session/ScriptSessionLink.h"
#include "sessionlog/LogFolder.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Written out to the port before the close, which discards what the
// driver still holds.
constexpr auto kDrainLimit = std::chrono::seconds(5);

// The session and the script's link over it, closed together.
class SessionLink final : public script::ScriptLink {
public:
    explicit SessionLink(std::unique_ptr<session::DriveSession> session)
        : session_(std::move(session)) {}
    // The link is made over a session owned here, so it cannot outlive it; Claim takes the line
    // for the script right away.
    void Open(script::LinkEvents events) {
        link_ = std::make_unique<session::ScriptSessionLink>(*session_, std::move(events));
        link_->Claim();
    }
    // Order matters: the link goes first so nothing more is queued through it, then the drain lets
    // queued bytes leave before Disconnect, whose close would discard them. A throwing disconnect
    // is only reported on standard error, since a destructor must not throw.
    ~SessionLink() override {
        link_.reset();
        session_->Drain(kDrainLimit);
        try {
            session_->Disconnect();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vornik: %s\n", e.what());
        }
    }

    // Every ScriptLink call is forwarded unchanged to the session link.
    script::LinkResult write(std::string_view b) override { return link_->write(b); }
    void whenWritten(std::function<void(script::LinkResult)> done) override {
        link_->whenWritten(std::move(done));
    }
    script::LinkResult rate(unsigned n) override { return link_->rate(n); }
    script::LinkResult dtr(bool on) override { return link_->dtr(on); }
    script::LinkResult rts(bool on) override { return link_->rts(on); }
    void download(const std::string& path, commands::DownloadKind kind,
                  std::function<void(script::LinkResult)> done) override {
        link_->download(path, kind, std::move(done));
    }
    void stopDownload() override { link_->stopDownload(); }
    void note(std::string_view text) override { link_->note(text); }

private:
    std::unique_ptr<session::DriveSession> session_;
    std::unique_ptr<session::ScriptSessionLink> link_;
};

// Returns null with error set to the port and the exception text when Connect throws; LogFailed
// messages go to standard error because no window exists to show them.
std::unique_ptr<script::ScriptLink> OpenSession(const StartupOptions& options,
                                                const std::string& port, script::LinkEvents events,
                                                std::string& error) {
    auto session = std::make_unique<session::DriveSession>();
    QObject::connect(session.get(), &session::DriveSession::LogFailed, [](const QString& message) {
        std::fprintf(stderr, "vornik: %s\n", qPrintable(message));
    });
    session::ConnectRequest request;
    request.port = port;
    request.log = !options.noLog;
    // The log folder and note come from the default place only when a log is kept; with --no-log
    // they stay as the request had them.
    if (request.log) {
        const sessionlog::LogPlace place = sessionlog::DefaultPlace();
        request.logFolder = place.folder;
        request.logNote = place.note;
    }
    try {
        session->Connect(request);
    } catch (const std::exception& e) {
        error = port + ": " + e.what();
        return nullptr;
    }
    // The speed box's first choice, as the window connects at.
    session->SetRateText(QStringLiteral("9600"));
    auto link = std::make_unique<SessionLink>(std::move(session));
    link->Open(std::move(events));
    return link;
}

// Gives the name used as the stop reason; a number other than these three gives "a signal".
const char* SignalName(int signo) {
    switch (signo) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    }
    return "a signal";
}

} // namespace

int RunScriptWithoutWindow(const StartupOptions& options, QuitSignals& quit) {
    script::HeadlessRun run(
        [&options](const std::string& port, script::LinkEvents events, std::string& error) {
            return OpenSession(options, port, std::move(events), error);
        });
    // The lambda holds run by reference on this stack frame, which is why the connection is
    // removed before the function returns.
    QObject::connect(&quit, &QuitSignals::Received, &quit,
                     [&run](int signo) { run.Stop(SignalName(signo)); });
    // Both paths are turned into the local file system encoding with QFile::encodeName before they
    // reach the run.
    const int status = run.Run(QFile::encodeName(options.PreferredPort()).toStdString(),
                               QFile::encodeName(options.script).toStdString());
    QObject::disconnect(&quit, &QuitSignals::Received, &quit, nullptr);
    return status;
}
