#include "serial/ScriptedModemLines.h"

#include "serial/EComPort.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace serial {

ScriptedModemLines::ScriptedModemLines(int lines) : lines_(lines) {
    changeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (changeFd_ < 0)
        throw EComPort(PortError::Setup, texts::kSetupComm);
}

ScriptedModemLines::~ScriptedModemLines() {
    ::close(changeFd_);
}

bool ScriptedModemLines::Read(int, int& lines) {
    std::lock_guard g(lock_);
    lines = lines_;
    return true;
}

LineWait ScriptedModemLines::WaitForChange(int) {
    pollfd p{changeFd_, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) {
        if (errno == EINTR)
            return LineWait::Interrupted;
        throw EComPort(PortError::ModemStatus, texts::kModemStatus);
    }
    std::uint64_t n = 0;
    [[maybe_unused]] const auto got = ::read(changeFd_, &n, sizeof n);
    return LineWait::Changed;
}

void ScriptedModemLines::Set(int lines) {
    {
        std::lock_guard g(lock_);
        if (lines == lines_)
            return;
        lines_ = lines;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto r = ::write(changeFd_, &one, sizeof one);
}

void ScriptedModemLines::SetMissed(int lines) {
    std::lock_guard g(lock_);
    lines_ = lines;
}

} // namespace serial
