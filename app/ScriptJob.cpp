/*
 * Ties one script run to the drive session: the constructor makes the session link with callbacks
 * that pass received bytes to the run and turn a broken line into a failure, then makes the run on
 * that link and forwards the link's signals. Start, Cut and RunFinished switch active_, and each
 * path that clears it frees the line and writes one log note.
 */
#include "app/ScriptJob.h"

#include "sessionlog/SessionLog.h"

namespace {

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ScriptJob::ScriptJob(session::DriveSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    script::LinkEvents events;
    // Read through the atomic receiver_, which is null until the run is stored, so bytes that
    // arrive before then are dropped.
    events.received = [this](std::string_view bytes) {
        if (script::ScriptRun* run = receiver_.load()) {
            run->received(bytes);
        }
    };
    events.broken = [this](const std::string& why) {
        if (run_) {
            run_->fail(why);
        }
    };
    link_ = std::make_unique<session::ScriptSessionLink>(session_, std::move(events));
    run_ = std::make_unique<script::ScriptRun>(*link_);
    receiver_.store(run_.get());
    connect(link_.get(), &session::ScriptSessionLink::Noted, this, &ScriptJob::Noted);
    connect(link_.get(), &session::ScriptSessionLink::RateSet, this, &ScriptJob::RateSet);
    connect(link_.get(), &session::ScriptSessionLink::DtrSet, this, &ScriptJob::DtrSet);
    connect(link_.get(), &session::ScriptSessionLink::RtsSet, this, &ScriptJob::RtsSet);
    connect(run_.get(), &script::ScriptRun::finished, this, &ScriptJob::RunFinished);
}

ScriptJob::~ScriptJob() {
    // The link stops delivering first; the run is then destroyed before the link, since it calls
    // the link until it has ended.
    link_->StopReceiving();
    if (run_->running()) {
        run_->stop();
    }
    run_.reset();
    link_.reset();
}

session::Refusal ScriptJob::Claim() {
    return link_->Claim();
}

void ScriptJob::Start(script::ScriptSource source) {
    name_ = FromLocal(source.name);
    active_ = true;
    Log("script started: " + source.name);
    run_->start(std::move(source));
}

void ScriptJob::Cut(const QString& failedWhy) {
    if (!active_) {
        return;
    }
    // Clearing active_ before stopping makes a later RunFinished skip its release, log note and
    // Ended, so a cut job reports only ThreadEnded.
    active_ = false;
    if (failedWhy.isEmpty()) {
        run_->stop();
    } else {
        run_->fail(failedWhy.toStdString());
    }
    link_->Release();
    const std::string name = name_.toStdString();
    Log(failedWhy.isEmpty() ? "script stopped: " + name
                            : "script failed: " + name + ": " + failedWhy.toStdString());
}

void ScriptJob::Abandon(std::unique_ptr<ScriptJob> job) {
    job->link_->StopReceiving();
    // Disconnecting every signal of the job keeps ThreadEnded and the rest from reaching the
    // window; release gives up ownership without deleting.
    job->disconnect();
    (void)job.release();
}

// finished_ is set on every end; only a run that was not cut frees the line, logs according to the
// outcome's kind and emits Ended.
void ScriptJob::RunFinished(const script::ScriptOutcome& outcome) {
    finished_ = true;
    if (active_) {
        active_ = false;
        link_->Release();
        switch (outcome.kind) {
        case script::ScriptOutcome::Kind::Ended:
            Log("script ended: " + name_.toStdString());
            break;
        case script::ScriptOutcome::Kind::Stopped:
            Log(outcome.message);
            break;
        case script::ScriptOutcome::Kind::Failed:
            Log("script failed: " + outcome.message);
            break;
        }
        emit Ended(outcome.kind, FromLocal(outcome.message));
    }
    emit ThreadEnded();
}

void ScriptJob::Log(const std::string& text) {
    if (sessionlog::SessionLog* log = session_.Log()) {
        log->Note(text);
    }
}
