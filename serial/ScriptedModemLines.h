// A device with modem lines that changes only when told, for tests and
// benchmarks of the port. Its wait blocks in a real system call (poll on an
// eventfd), so the waiter's stop signal reaches it as it reaches the
// driver's TIOCMIWAIT; a device that is never told anything is a silent one.
#pragma once

#include "serial/ModemLineProbe.h"

#include <mutex>

namespace serial {

class ScriptedModemLines final : public ModemLineProbe {
public:
    // Raises "Ошибка функции SetupComm" when the eventfd cannot be made.
    explicit ScriptedModemLines(int lines);
    ~ScriptedModemLines() override;
    ScriptedModemLines(const ScriptedModemLines&) = delete;
    ScriptedModemLines& operator=(const ScriptedModemLines&) = delete;

    bool Read(int fd, int& lines) override;
    // Changed after a Set that changed the lines (several Sets may end one
    // wait), Interrupted on a signal.
    LineWait WaitForChange(int fd) override;

    // Any thread: the lines from now on; a change ends a wait.
    void Set(int lines);
    // The same, but no wait learns of it: a change the driver's wait misses
    // because it came just before the wait began.
    void SetMissed(int lines);

private:
    std::mutex lock_;
    int lines_;
    int changeFd_ = -1;
};

} // namespace serial
