// How the port reads its modem input lines and waits for them to change.
// The driver's probe waits in TIOCMIWAIT; tests and benchmarks script a
// device (ScriptedModemLines.h).
#pragma once

#include "serial/ComPortTypes.h"

#include <memory>

namespace serial {

class ModemLineProbe {
public:
    virtual ~ModemLineProbe();
    // The lines of fd as the bit set of ComPortTypes.h (MS_CTS_ON, ...).
    // False when the device has no modem lines (a pty): not an error. Any
    // other failure raises EComPort "Ошибка функции GetCommModemStatus".
    // Called on the UI thread (OpenPort, ModemLines), on the worker and on
    // the modem-line waiter.
    virtual bool Read(int fd, int& lines) = 0;

    // Modem-line waiter only: blocks until CTS, DSR or RLSD may have changed.
    // A signal must cut the wait short (Interrupted): that is how the waiter
    // is stopped. Failures raise as Read does. The default cannot wait
    // (Unsupported): the waiter then calls Read at a short interval.
    virtual LineWait WaitForChange(int fd);
};

// Asks the driver: TIOCMGET, and TIOCMIWAIT to wait.
std::shared_ptr<ModemLineProbe> DriverModemLineProbe();

} // namespace serial
