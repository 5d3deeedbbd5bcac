// How the worker learns whether written bytes are still waiting to leave the
// line. Linux raises no event when output has drained, so the worker asks at a
// short interval while a write is pending; tests script the answers.
#pragma once

#include <memory>

namespace serial {

class TxQueueProbe {
public:
    virtual ~TxQueueProbe();
    // Bytes still to be sent on fd; 0 once the transmitter is empty. Called
    // on the worker thread only, and only while output is pending. A failure
    // to ask counts as 0 (nothing more is known to wait).
    virtual int PendingBytes(int fd) = 0;
};

// Asks the driver: TIOCOUTQ, then TIOCSERGETLSR's transmitter-empty bit where
// the driver has it (a UART's shift register may still hold the last byte).
std::shared_ptr<TxQueueProbe> DriverTxQueueProbe();

} // namespace serial
