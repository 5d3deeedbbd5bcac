// How the port reads its modem input lines. The worker reads them at a short
// interval on a device that has them (TIOCMIWAIT would block the thread
// beyond reach of its stop signal); tests script the answers.
#pragma once

#include <memory>

namespace serial {

class ModemLineProbe {
public:
    virtual ~ModemLineProbe();
    // The lines of fd as the bit set of ComPortTypes.h (MS_CTS_ON, ...).
    // False when the device has no modem lines (a pty): not an error. Any
    // other failure raises EComPort "Ошибка функции GetCommModemStatus".
    // Called on the UI thread (OpenPort, ModemLines) and on the worker.
    virtual bool Read(int fd, int& lines) = 0;
};

// Asks the driver (TIOCMGET).
std::shared_ptr<ModemLineProbe> DriverModemLineProbe();

} // namespace serial
