// The drive session as the socket server's sink (remote/LineSink.h): the
// write gate seen from the owner "remote". UI thread, as the session.
#pragma once

#include "remote/LineSink.h"

#include <functional>

namespace session {

class DriveSession;

class RemoteSessionSink final : public remote::LineSink {
public:
    // The session must outlive the sink.
    explicit RemoteSessionSink(DriveSession& session) : session_(session) {}

    // A download or a script holds the line.
    bool LineOwned() const override;
    // The line goes to DriveSession::Write as the owner "remote":
    // - Accepted: queued for the drive.
    // - Wait: a download or a script holds the line (LineFreed follows), or
    //   the write queue holds as much as other programs may fill, half of
    //   it (OnQueueFull is called: nothing else says when there is room
    //   again).
    // - Refused, with the reason: no port is open, or the write failed at
    //   once (the port's text).
    Result Submit(const QByteArray& line) override;

    std::function<void()> OnQueueFull;

private:
    DriveSession& session_;
};

} // namespace session
