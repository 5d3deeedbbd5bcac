/*
 * Adapts the drive session to the socket server's line sink. Lines are written as the remote
 * owner, and each session refusal maps to Accepted, Wait or Refused with a short reason.
 */
#include "session/RemoteSessionSink.h"

#include "session/DriveSession.h"

#include <exception>

namespace session {

namespace {

using Verdict = remote::LineSink::Verdict;

// Refusals that pass once the line or the queue frees become Wait; a closed port is Refused; None
// falls through to Accepted.
remote::LineSink::Result ResultOf(Refusal refusal) {
    switch (refusal) {
    case Refusal::DownloadOwns:
        return {Verdict::Wait, QStringLiteral("a download owns the line")};
    case Refusal::ScriptOwns:
        return {Verdict::Wait, QStringLiteral("a script owns the line")};
    case Refusal::QueueFull:
        return {Verdict::Wait, QStringLiteral("the write queue is full")};
    case Refusal::NotOpen:
        return {Verdict::Refused, QStringLiteral("no port is open")};
    case Refusal::None:
        break;
    }
    return {Verdict::Accepted, {}};
}

} // namespace

bool RemoteSessionSink::LineOwned() const {
    const Refusal refusal = session_.MayWrite(Owner::Remote);
    return refusal == Refusal::DownloadOwns || refusal == Refusal::ScriptOwns;
}

remote::LineSink::Result RemoteSessionSink::Submit(const QByteArray& line) {
    // The check comes before Write, so a closed port is Refused without any write attempt.
    if (!session_.IsOpen()) {
        return ResultOf(Refusal::NotOpen);
    }
    Refusal refusal = Refusal::None;
    try {
        refusal = session_.Write(Owner::Remote, line.toStdString());
    } catch (const std::exception& e) {
        return {Verdict::Refused, QString::fromStdString(e.what())};
    }
    if (refusal == Refusal::QueueFull && OnQueueFull) {
        OnQueueFull();
    }
    return ResultOf(refusal);
}

} // namespace session
