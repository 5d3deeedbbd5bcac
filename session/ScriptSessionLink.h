// A command script's link over the drive session: its writes go through the
// write gate as owner "script", its rate change is the speed box's, its
// download runs on the session's driver with the same pacing and checks,
// and its notes reach the session log (and, through Noted, the consoles).
// The script's room (script/ScriptLink.h) knows nothing of the session; this
// adapter is the one place the two meet.
//
// Thread contract: made, called and destroyed on the session's (UI) thread;
// every signal comes on it. events.received is called on the port's worker
// thread with every byte the drive sends, in order, from construction until
// StopReceiving or the destructor has returned; events.broken on the UI thread when the
// session reports a write that failed after its call had returned, or the
// loss of the port. A refused call and an exception of the port are both a
// refused LinkResult: nothing here throws to the script.
#pragma once

#include "script/ScriptLink.h"
#include "session/DriveSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace session {

class ScriptSessionLink final : public QObject, public script::ScriptLink {
    Q_OBJECT
public:
    ScriptSessionLink(DriveSession& session, script::LinkEvents events, QObject* parent = nullptr);
    // Gives the line back, stops the received bytes; a download of its own
    // still sending stops after the block on the line.
    ~ScriptSessionLink() override;
    ScriptSessionLink(const ScriptSessionLink&) = delete;
    ScriptSessionLink& operator=(const ScriptSessionLink&) = delete;

    // The script takes the line for as long as it runs: Refusal::None, or
    // the refusal of the holder (then nothing is claimed).
    Refusal Claim();
    // No received byte is handed on once this returns.
    void StopReceiving();

    // Gives the line back; LineFreed follows from the session when nobody
    // else holds it. Nothing when not claimed.
    void Release();

    script::LinkResult write(std::string_view bytes) override;
    // On the session's writer thread, once it has handed them to the port.
    void whenWritten(std::function<void(script::LinkResult)> done) override;
    script::LinkResult rate(unsigned bitsPerSecond) override;
    script::LinkResult dtr(bool on) override;
    script::LinkResult rts(bool on) override;
    void download(const std::string& path, commands::DownloadKind kind,
                  std::function<void(script::LinkResult)> done) override;
    void stopDownload() override;
    void note(std::string_view text) override;

    // Why a refusal of the session refused the script's call, for the
    // "FILE:LINE: text" of its failure.
    static std::string RefusalText(Refusal refusal);

signals:
    // A note of the script, for the consoles.
    void Noted(const QString& text);
    // The script changed what the tool bar shows: the speed box's text, the
    // levels of DTR and RTS.
    void RateSet(const QString& text);
    void DtrSet(bool on);
    void RtsSet(bool on);

private:
    class Tap;
    void DownloadEnded(const DownloadEnd& end);

    DriveSession& session_;
    script::LinkEvents events_;
    std::shared_ptr<Tap> tap_;
    bool claimed_ = false;
    std::function<void(script::LinkResult)> downloadDone_; // while a download of ours runs
    bool stopWanted_ = false;                              // a stop came before the blocks began
};

} // namespace session
