/*
 * Gives a script a link straight onto a TBComPort. Writes, rate changes and modem lines go to the
 * port at once, and Attempt turns any exception into a refusal. A RAM download is driven by Poll,
 * which runs from the single-shot wake timer at the time the download asks for and from a queued
 * call after each transmit-empty report. Finish turns the download's end state into a LinkResult
 * and hands it to done once. Send and the transmit-empty callback share the drained flag and byte
 * count, which Drain reads before the close. Callbacks from the port's worker thread reach the
 * download only through queued calls on context.
 */
#include "script/PortLink.h"

#include "commands/RateCommands.h"
#include "download/RamDownload.h"
#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"
#include "serial/PosixTty.h"
#include "serial/TBComPort.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace script {

namespace {

class PortWrites final : public download::DownloadPort {
public:
    // Lets the download write through Impl::Send, so its bytes count toward Drain, and rethrows a
    // vanished device as download::PortGone.
    explicit PortWrites(std::function<void(std::string_view)> send) : send_(std::move(send)) {}
    void Write(std::string_view bytes) override {
        try {
            send_(bytes);
        } catch (const serial::tty::DeviceGone& e) {
            throw download::PortGone(e.what());
        }
    }

private:
    std::function<void(std::string_view)> send_;
};

// An exception of any std::exception type from f becomes a refusal carrying its text; a normal
// return is Done.
template <class F> LinkResult Attempt(F f) {
    try {
        f();
        return LinkResult::Done();
    } catch (const std::exception& e) {
        return LinkResult::Refused(e.what());
    }
}

} // namespace

struct PortLink::Impl {
    serial::TBComPort port;
    std::function<void(std::string_view)> received;
    QObject context; // queued polls die with it
    QTimer wake;
    // Set by every transmit-empty report and shared by reference with each RamDownload.
    std::atomic<bool> txEmptySeen{false};
    // The port has reported its output queue empty since the last write
    // (a pseudo-terminal reports that at once).
    std::atomic<bool> drained{true};
    // Bytes sent since the last transmit-empty report, which resets it to zero; it sizes the wait
    // in Drain.
    std::atomic<std::size_t> undrainedBytes{0};
    // Captures this, which stays valid because Impl lives on the heap and is never moved.
    PortWrites writes{[this](std::string_view bytes) { Send(bytes); }};
    std::unique_ptr<download::RamDownload> download;
    std::function<void(LinkResult)> downloadDone;

    void Poll();
    void Finish();
    void Send(std::string_view bytes);
    void Drain();
};

void PortLink::Impl::Send(std::string_view bytes) {
    if (bytes.empty()) {
        return; // writes nothing, so no drain would be reported
    }
    // Cleared before SendText, so a transmit-empty report for these bytes sets it true afterwards
    // and is not overwritten.
    drained.store(false);
    undrainedBytes += bytes.size();
    port.SendText(bytes);
}

// The port's close discards what its driver still holds: a write that
// returned may not have left yet. So the close waits for the queue to
// empty, as long as the bytes take at the line's rate and half a second
// more.
void PortLink::Impl::Drain() {
    using namespace std::chrono;
    const auto rate = static_cast<unsigned>(serial::BaudRateValue(port.BaudRate()));
    // Ten bits per byte, and max guards against a zero rate: 960 bytes at 9600 bit/s wait
    // 960*10*1000/9600 = 1000 ms plus 500, so 1.5 s.
    const auto deadline = steady_clock::now() + milliseconds(500 + undrainedBytes.load() * 10 *
                                                                       1000 / std::max(rate, 1u));
    while (!drained.load() && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(1));
    }
}

void PortLink::Impl::Poll() {
    // A queued poll may arrive after the download ended or when there is none.
    if (!download || !download->Running()) {
        return;
    }
    download->Poll();
    if (!download->Running()) {
        Finish();
        return;
    }
    if (const auto at = download->WakeAt()) {
        using namespace std::chrono;
        // Rounded up so the timer never fires before WakeAt; a past time clamps to 0, and 1 ms is
        // added: 2.3 ms left arms 4 ms.
        const auto ms = ceil<milliseconds>(*at - download::RamDownload::Clock::now());
        wake.start(static_cast<int>(std::max<milliseconds::rep>(ms.count(), 0)) + 1);
    }
}

// The result stays Done unless the state says otherwise. The download is reset before done runs,
// so done may start another download.
void PortLink::Impl::Finish() {
    wake.stop();
    using State = download::RamDownload::State;
    LinkResult result;
    switch (download->GetState()) {
    case State::Done:
        break;
    case State::Stopped:
        result = LinkResult::Refused("stopped between two blocks");
        break;
    default:
        result = LinkResult::Refused(download->ErrorText());
        break;
    }
    download.reset();
    // The function is taken out and emptied first, so done runs at most once even if it calls back
    // in.
    if (auto done = std::move(downloadDone)) {
        downloadDone = nullptr;
        done(result);
    }
}

PortLink::PortLink(std::unique_ptr<Impl> d) : d_(std::move(d)) {}

// Stops the download first (its done is called), then waits for sent bytes to leave, then closes.
PortLink::~PortLink() {
    stopDownload();
    d_->Drain();
    try {
        d_->port.ClosePort();
    } catch (const std::exception&) {
        // the destructor of the port closes what is left
    }
}

std::unique_ptr<PortLink> PortLink::open(const std::string& port,
                                         std::function<void(std::string_view)> received,
                                         std::string& error) {
    auto d = std::make_unique<Impl>();
    // The callbacks hold this pointer; the Impl keeps its address when moved into the PortLink.
    Impl* raw = d.get();
    d->received = std::move(received);
    d->wake.setSingleShot(true);
    d->wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d->wake, &QTimer::timeout, &d->context, [raw] { raw->Poll(); });
    // Runs on the port's worker thread; empty reads are not passed on.
    d->port.OnRxChar = [raw](int count) {
        const std::string bytes = raw->port.ReceiveText(count);
        if (!bytes.empty()) {
            raw->received(bytes);
        }
    };
    // Only atomics are touched on the worker thread; Poll is queued to context's thread.
    d->port.OnTxEmpty = [raw] {
        raw->txEmptySeen.store(true);
        raw->drained.store(true);
        raw->undrainedBytes.store(0);
        QMetaObject::invokeMethod(
            &raw->context, [raw] { raw->Poll(); }, Qt::QueuedConnection);
    };
    // On the link's thread, only a running download is aborted; Finish then reports the message
    // through done.
    d->port.OnDeviceLost = [raw](serial::PortError, const std::string& message) {
        QMetaObject::invokeMethod(
            &raw->context,
            [raw, message] {
                if (raw->download && raw->download->Running()) {
                    raw->download->Abort(message);
                    raw->Finish();
                }
            },
            Qt::QueuedConnection);
    };
    try {
        d->port.SetPort(port);
        d->port.OpenPort();
    } catch (const std::exception& e) {
        error = port + ": " + e.what();
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<PortLink>(new PortLink(std::move(d)));
}

LinkResult PortLink::write(std::string_view bytes) {
    if (d_->download) {
        return LinkResult::Refused("a download holds the line");
    }
    return Attempt([&] { d_->Send(bytes); });
}

LinkResult PortLink::rate(unsigned bitsPerSecond) {
    if (d_->download) {
        return LinkResult::Refused("a download holds the line");
    }
    const std::string text = std::to_string(bitsPerSecond);
    const commands::Writes writes = commands::rateChange(text);
    const auto rate = serial::BaudRateFromText(text);
    // The speed box sends "/T" even for a rate the drive has no command for;
    // a script is refused before anything goes out.
    if (writes.size() < 2 || !rate) {
        return LinkResult::Refused("the drive has no command for " + text + " bit/s");
    }
    return Attempt([&] {
        // The port is retuned before the drive's commands are sent, so they leave at the new rate.
        d_->port.SetBaudRate(*rate);
        for (const std::string& w : writes) {
            d_->Send(w);
        }
    });
}

LinkResult PortLink::dtr(bool on) {
    return Attempt([&] { d_->port.SetDTRLine(on); });
}

LinkResult PortLink::rts(bool on) {
    return Attempt([&] { d_->port.SetRTSLine(on); });
}

void PortLink::download(const std::string& path, commands::DownloadKind kind,
                        std::function<void(LinkResult)> done) {
    if (d_->download) {
        done(LinkResult::Refused("a download holds the line"));
        return;
    }
    // Stored before Begin, because Finish may run at once and needs it.
    d_->downloadDone = std::move(done);
    d_->download =
        std::make_unique<download::RamDownload>(d_->writes, d_->txEmptySeen, d_->port.OutBufSize());
    d_->download->Begin(kind);
    // Start runs only when Begin left it awaiting a file; otherwise the download is not running
    // and Finish reports its error text.
    if (d_->download->GetState() == download::RamDownload::State::AwaitingFile) {
        d_->download->Start(path);
    }
    if (!d_->download->Running()) {
        d_->Finish();
        return;
    }
    // The first poll sends the opening step and arms the timer.
    d_->Poll();
}

void PortLink::stopDownload() {
    if (d_->download && d_->download->Running()) {
        d_->download->Stop();
        d_->Finish();
    }
}

} // namespace script
