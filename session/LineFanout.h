// The port's one line tap, shared out: any number of observers (the session
// log, and later consoles, scripts and sockets) see every byte received and
// sent, in the order the port saw them, each with the time it was seen.
//
// Thread contract
// - Received runs on the port's worker, Sending and SendFailed on the writer
//   thread; one lock keeps them in one order, so every observer sees the
//   same sequence. An observer's Seen runs under that lock: it must be
//   quick, must not throw and must not call back into the fan-out.
// - Add and Remove: any thread; an observer removed is not called after
//   Remove returns.
#pragma once

#include "serial/LineTap.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace session {

struct LineEvent {
    enum class Kind { Received, Sending, SendFailed };
    Kind kind;
    std::chrono::system_clock::time_point at;
    std::string_view bytes;  // Received, Sending: never empty
    std::size_t written = 0; // SendFailed: how much of the last Sending went
};

class LineObserver {
public:
    virtual ~LineObserver() = default;
    virtual void Seen(const LineEvent& event) noexcept = 0;
};

// An observer that hands the events on to a port tap (the session log keeps
// its own clock).
class TapObserver final : public LineObserver {
public:
    explicit TapObserver(std::shared_ptr<serial::LineTap> tap) : tap_(std::move(tap)) {}
    void Seen(const LineEvent& event) noexcept override;
    const serial::LineTap* Tap() const { return tap_.get(); }

private:
    std::shared_ptr<serial::LineTap> tap_;
};

class LineFanout final : public serial::LineTap {
public:
    void Add(std::shared_ptr<LineObserver> observer);
    void Remove(const LineObserver* observer);

    void Received(std::string_view bytes) noexcept override;
    void Sending(std::string_view bytes) noexcept override;
    void SendFailed(std::size_t written) noexcept override;

private:
    void Tell(const LineEvent& event) noexcept;

    std::mutex mutex_;
    std::vector<std::shared_ptr<LineObserver>> observers_; // guarded
};

} // namespace session
