/*
 * Stands in for a serial link in script tests: writes and control calls are recorded in writes and
 * calls, canned replies go back to run_ on timers, and downloads can fail, or be held until
 * stopDownload.
 */
#include "tests/script/FakeLink.h"

#include <QTimer>

using script::LinkResult;

LinkResult FakeLink::write(std::string_view bytes) {
    // A refused write is not recorded in writes.
    if (!refuseWrites.empty()) {
        return LinkResult::Refused(refuseWrites);
    }
    writes.emplace_back(bytes);
    const auto reply = replies.find(std::string(bytes));
    if (reply != replies.end() && run_) {
        int delay = 0;
        for (const std::string& piece : reply->second) {
            // Pieces of a reply arrive 20 ms apart after write returns: 0, 20, 40 ms for three
            // pieces; with run as context, calls are dropped if it is destroyed first.
            QTimer::singleShot(delay, run_, [run = run_, piece] { run->received(piece); });
            delay += 20;
        }
    }
    return LinkResult::Done();
}

LinkResult FakeLink::rate(unsigned bitsPerSecond) {
    calls.push_back("rate " + std::to_string(bitsPerSecond));
    return LinkResult::Done();
}

LinkResult FakeLink::dtr(bool on) {
    calls.push_back(std::string("dtr ") + (on ? "1" : "0"));
    return LinkResult::Done();
}

LinkResult FakeLink::rts(bool on) {
    calls.push_back(std::string("rts ") + (on ? "1" : "0"));
    return LinkResult::Done();
}

void FakeLink::download(const std::string& path, commands::DownloadKind kind,
                        std::function<void(LinkResult)> done) {
    calls.push_back("download " + path +
                    (kind == commands::DownloadKind::Overlay ? " overlay" : " cert"));
    if (holdDownload) {
        // Held until stopDownload, which refuses it.
        pending_ = std::move(done);
        return;
    }
    done(downloadFails.empty() ? LinkResult::Done() : LinkResult::Refused(downloadFails));
}

void FakeLink::stopDownload() {
    calls.push_back("stop");
    // Clears pending_ before calling, so a second stop does nothing.
    if (auto done = std::move(pending_)) {
        pending_ = nullptr;
        done(LinkResult::Refused("stopped between two blocks"));
    }
}
