/*
 * Adapts a script's link calls to the drive session. Writes, rate, control lines and downloads go
 * through the session as the script owner. Each refusal or exception becomes a refused LinkResult
 * with readable text. A shared Tap forwards received bytes from the port's worker, and one pending
 * callback holds a running download's completion until DownloadEnded consumes it.
 */
#include "session/ScriptSessionLink.h"

#include "commands/RateCommands.h"
#include "serial/ComPortTypes.h"
#include "sessionlog/SessionLog.h"

#include <exception>

namespace session {

using script::LinkResult;

// Hands the received bytes on; the fan-out calls it on the port's worker.
class ScriptSessionLink::Tap final : public LineObserver {
public:
    explicit Tap(std::function<void(std::string_view)> received) : received_(std::move(received)) {}
    void Seen(const LineEvent& event) noexcept override {
        if (event.kind == LineEvent::Kind::Received && received_) {
            received_(event.bytes);
        }
    }

private:
    std::function<void(std::string_view)> received_;
};

namespace {

// A call of the session that raises (a closed or failing port) is a
// refused call of the script.
template <class F> LinkResult Attempt(F f) {
    try {
        // Each caller's lambda returns a LinkResult, so a session call that throws std::exception
        // yields Refused with its message instead.
        return f();
    } catch (const std::exception& e) {
        return LinkResult::Refused(e.what());
    }
}

} // namespace

// tap_ is built from events_.received; events_ is declared before tap_ and so is already
// initialised.
ScriptSessionLink::ScriptSessionLink(DriveSession& session, script::LinkEvents events,
                                     QObject* parent)
    : QObject(parent), session_(session), events_(std::move(events)),
      tap_(std::make_shared<Tap>(events_.received)) {
    session_.Tap().Add(tap_);
    const auto broken = [this](const QString& why) {
        if (events_.broken) {
            events_.broken(why.toStdString());
        }
    };
    connect(&session_, &DriveSession::WriteFailed, this, broken);
    // Losing the port also brings two flags the script does not use; only the message goes to
    // broken.
    connect(&session_, &DriveSession::Lost, this,
            [broken](const QString& message, bool, bool) { broken(message); });
    connect(&session_, &DriveSession::DownloadEnded, this, &ScriptSessionLink::DownloadEnded);
    connect(&session_, &DriveSession::DownloadProgress, this, [this] {
        // A stop asked for while the header was still going is applied at the first progress
        // report once blocks are being sent.
        if (stopWanted_ && session_.DownloadSending()) {
            stopWanted_ = false;
            session_.StopDownload();
        }
    });
}

ScriptSessionLink::~ScriptSessionLink() {
    StopReceiving();
    // A set downloadDone_ means a download of this link is still running; it is stopped only when
    // already sending blocks.
    if (downloadDone_ && session_.DownloadSending()) {
        session_.StopDownload();
    }
    Release();
}

void ScriptSessionLink::StopReceiving() {
    session_.Tap().Remove(tap_.get());
}

Refusal ScriptSessionLink::Claim() {
    // A repeated claim answers None without asking the session again.
    if (claimed_) {
        return Refusal::None;
    }
    const Refusal refusal = session_.ClaimForScript();
    // claimed_ is set only on success, so Release gives back only a line this link really holds.
    claimed_ = refusal == Refusal::None;
    return refusal;
}

void ScriptSessionLink::Release() {
    if (claimed_) {
        claimed_ = false;
        session_.ReleaseScript();
    }
}

std::string ScriptSessionLink::RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NotOpen:
        return "the port is not open";
    case Refusal::DownloadOwns:
        return "a download holds the line";
    case Refusal::ScriptOwns:
        return "another script holds the line";
    case Refusal::QueueFull:
        return "the line takes no more writes: the port does not send";
    }
    return {};
}

LinkResult ScriptSessionLink::write(std::string_view bytes) {
    return Attempt([&] {
        const Refusal refusal = session_.Write(Owner::Script, std::string(bytes));
        return refusal == Refusal::None ? LinkResult::Done()
                                        : LinkResult::Refused(RefusalText(refusal));
    });
}

void ScriptSessionLink::whenWritten(std::function<void(LinkResult)> done) {
    try {
        // done is captured by value; if WhenWritten raises, done is called here once with the
        // refusal instead.
        session_.WhenWritten([done] { done(LinkResult::Done()); });
    } catch (const std::exception& e) {
        done(LinkResult::Refused(e.what()));
    }
}

LinkResult ScriptSessionLink::rate(unsigned bitsPerSecond) {
    const std::string text = std::to_string(bitsPerSecond);
    // The speed box sends "/T" even for a rate the drive has no command for;
    // a script is refused before anything goes out.
    if (commands::rateChange(text).size() < 2 || !serial::BaudRateFromText(text)) {
        return LinkResult::Refused("the drive has no command for " + text + " bit/s");
    }
    if (!session_.IsOpen()) {
        return LinkResult::Refused(RefusalText(Refusal::NotOpen));
    }
    return Attempt([&] {
        const QString shown = QString::fromStdString(text);
        switch (session_.ConfirmRate(shown, text, {}, Owner::Script)) {
        case RateChange::Same:
            return LinkResult::Done(); // the rate in force: nothing to say to the drive
        case RateChange::Retuned:
            emit RateSet(shown);
            return LinkResult::Done();
        case RateChange::Refused:
            // The reason is read back from the write gate, because ConfirmRate only says that it
            // refused.
            return LinkResult::Refused(RefusalText(session_.MayWrite(Owner::Script)));
        case RateChange::Noted:
        case RateChange::NotRetuned:
            break;
        }
        return LinkResult::Refused("the line was not retuned to " + text + " bit/s");
    });
}

LinkResult ScriptSessionLink::dtr(bool on) {
    return Attempt([&] {
        session_.SetDTR(on);
        // The signal goes out only after SetDTR returned without raising, so the tool bar shows
        // only a level that was set.
        emit DtrSet(on);
        return LinkResult::Done();
    });
}

LinkResult ScriptSessionLink::rts(bool on) {
    return Attempt([&] {
        session_.SetRTS(on);
        emit RtsSet(on);
        return LinkResult::Done();
    });
}

void ScriptSessionLink::download(const std::string& path, commands::DownloadKind kind,
                                 std::function<void(LinkResult)> done) {
    if (!session_.IsOpen()) {
        done(LinkResult::Refused(RefusalText(Refusal::NotOpen)));
        return;
    }
    // done is stored and the file started only after BeginDownload grants the line.
    const Refusal refusal = session_.BeginDownload(kind, Owner::Script);
    if (refusal != Refusal::None) {
        done(LinkResult::Refused(RefusalText(refusal)));
        return;
    }
    // Stored before StartDownload, so any DownloadEnded from then on finds it.
    downloadDone_ = std::move(done);
    stopWanted_ = false;
    session_.StartDownload(path);
}

void ScriptSessionLink::stopDownload() {
    if (!downloadDone_) {
        return;
    }
    if (session_.DownloadSending()) {
        session_.StopDownload(); // DownloadEnded follows at once
    } else {
        // The header is still on its way: the stop applies once the blocks
        // begin, after it.
        stopWanted_ = true;
    }
}

void ScriptSessionLink::DownloadEnded(const DownloadEnd& end) {
    if (!downloadDone_) {
        return; // not ours
    }
    // The callback is moved out and cleared before it is called, so a callback that starts another
    // download can store its own.
    auto done = std::move(downloadDone_);
    downloadDone_ = nullptr;
    stopWanted_ = false;
    using State = download::RamDownload::State;
    switch (end.state) {
    case State::Done:
        done(LinkResult::Done());
        return;
    case State::Stopped:
        done(LinkResult::Refused("stopped between two blocks"));
        return;
    case State::Cancelled:
        done(LinkResult::Refused("cancelled"));
        return;
    // Any other end state reports the session's error text.
    default:
        done(LinkResult::Refused(end.error));
        return;
    }
}

void ScriptSessionLink::note(std::string_view text) {
    // The log gets the note only when a session log exists, but Noted is emitted either way for
    // the consoles.
    if (sessionlog::SessionLog* log = session_.Log()) {
        log->ScriptNote(text);
    }
    emit Noted(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace session
