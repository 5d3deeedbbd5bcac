// The line as a dialog needs it: whether it is open, and a way to send a
// command's writes. Windows get one handed in instead of reaching for the
// main window's port.
#pragma once

#include "commands/Writes.h"

#include <functional>

namespace session {

class LineLink {
public:
    virtual ~LineLink() = default;

    // Whether the port is open, so that a write can go out.
    virtual bool IsOpen() const = 0;

    // Queues each text of writes as one write to the port, in order, and
    // returns at once. A write that fails on the line ends them there (the
    // later texts are not written) and is shown to the operator by the
    // window, not here. Raises (a std::exception whose what() is shown to
    // the operator) when nothing can be queued: the port closed, the queue
    // full, a download owning the line. Empty writes send nothing. UI
    // thread only.
    virtual void Send(const commands::Writes& writes) = 0;

    // Runs then on the UI thread once the writes sent before have gone out,
    // never when one of them failed. A link whose Send has written by the
    // time it returns runs then at once. UI thread only.
    virtual void AfterWrites(std::function<void()> then) { then(); }
};

} // namespace session
