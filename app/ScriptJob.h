// One command script run from the main window: its link over the session
// (session/ScriptSessionLink.h), its run on a thread of its own, and what
// the session log hears of it. The window shows what it reports. UI thread.
#pragma once

#include "script/ScriptRun.h"
#include "session/ScriptSessionLink.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class ScriptJob : public QObject {
    Q_OBJECT
public:
    explicit ScriptJob(session::DriveSession& session, QObject* parent = nullptr);
    // Stops a run still going; joins its thread (see Abandon).
    ~ScriptJob() override;

    // Claims the line for the script; the holder's refusal when another
    // owner has it (then nothing was started).
    session::Refusal Claim();
    // Runs source; the line must be claimed.
    void Start(script::ScriptSource source);
    // Ends it now, stopped or (with why) failed: no call of it runs from
    // here on, the line is free at once, and the log says so.
    void Cut(const QString& failedWhy = {});
    // For a thread stuck inside one library call: nothing of it reaches the
    // line or the job any more, and the job is never joined (it leaks).
    static void Abandon(std::unique_ptr<ScriptJob> job);

    // From Start until it ended or was cut.
    bool Active() const { return active_; }
    // Its thread has ended.
    bool Finished() const { return finished_; }
    const QString& Name() const { return name_; }

signals:
    void Noted(const QString& text);
    void RateSet(const QString& text);
    void DtrSet(bool on);
    void RtsSet(bool on);
    // It ended by itself (not cut); message: the outcome's text.
    void Ended(script::ScriptOutcome::Kind kind, const QString& message);
    // Its thread has ended (also after a cut): the job may go.
    void ThreadEnded();

private:
    void RunFinished(const script::ScriptOutcome& outcome);
    void Log(const std::string& text);

    session::DriveSession& session_;
    // The link's received bytes reach the run once it exists; the link goes
    // last: the run calls it until it has ended.
    std::atomic<script::ScriptRun*> receiver_{nullptr};
    std::unique_ptr<session::ScriptSessionLink> link_;
    std::unique_ptr<script::ScriptRun> run_;
    QString name_;
    bool active_ = false;
    bool finished_ = false;
};
