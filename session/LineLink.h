// The line as a dialog needs it: whether it is open, and a way to send a
// command's writes. Windows get one handed in instead of reaching for the
// main window's port.
#pragma once

#include "commands/Writes.h"

namespace session {

class LineLink {
public:
    virtual ~LineLink() = default;

    // Whether the port is open, so that a write can go out.
    virtual bool IsOpen() const = 0;

    // Sends each text of writes as one write to the port, in order. The
    // first write that fails raises the port's error (a std::exception whose
    // what() is shown to the operator); the later texts are not written.
    // Empty writes send nothing. UI thread only.
    virtual void Send(const commands::Writes& writes) = 0;
};

} // namespace session
