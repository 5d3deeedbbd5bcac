/*
 * Supplies the default probe, which cannot wait for a change, and a driver-backed probe that maps
 * the tty's modem bits onto the MS_* flags of ComPortTypes and waits through tty::WaitModemChange.
 */
#include "serial/ModemLineProbe.h"

#include "serial/ComPortTypes.h"
#include "serial/PosixTty.h"

namespace serial {

ModemLineProbe::~ModemLineProbe() = default;

LineWait ModemLineProbe::WaitForChange(int) {
    return LineWait::Unsupported;
}

namespace {

class DriverProbe final : public ModemLineProbe {
public:
    bool Read(int fd, int& lines) override {
        int bits = 0;
        if (!tty::ReadModemBits(fd, bits))
            return false;
        // lines is overwritten only after a successful read, so a failed read leaves the caller's
        // value untouched.
        lines = 0;
        if (bits & tty::CtsLine())
            lines |= MS_CTS_ON;
        if (bits & tty::DsrLine())
            lines |= MS_DSR_ON;
        if (bits & tty::RingLine())
            lines |= MS_RING_ON;
        if (bits & tty::CarrierLine())
            lines |= MS_RLSD_ON;
        return true;
    }
    LineWait WaitForChange(int fd) override { return tty::WaitModemChange(fd); }
};

} // namespace

std::shared_ptr<ModemLineProbe> DriverModemLineProbe() {
    return std::make_shared<DriverProbe>();
}

} // namespace serial
