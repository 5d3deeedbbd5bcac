#include "serial/TxQueueProbe.h"

#include "serial/PosixTty.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace serial {

TxQueueProbe::~TxQueueProbe() = default;

namespace {

class DriverProbe final : public TxQueueProbe {
public:
    int PendingBytes(int fd) override {
        int queued = 0;
        try {
            queued = tty::QueuedOutput(fd, texts::kWriteFailed);
        } catch (const EComPort&) {
            return 0;
        }
        if (queued > 0)
            return queued;
        // The queue is empty; a UART may still be shifting out the last byte.
        if (lsrKnown_) {
            unsigned int lsr = 0;
            if (tty::RetryEintr([&] { return ::ioctl(fd, TIOCSERGETLSR, &lsr); }) == 0)
                return (lsr & TIOCSER_TEMT) ? 0 : 1;
            lsrKnown_ = false; // the driver does not have it; stop asking
        }
        return 0;
    }

private:
    bool lsrKnown_ = true;
};

} // namespace

std::shared_ptr<TxQueueProbe> DriverTxQueueProbe() {
    return std::make_shared<DriverProbe>();
}

} // namespace serial
