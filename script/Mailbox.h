// Where the link's thread and the script's thread meet: the text received
// since the script last cleared or consumed it, the stop flag, and one lock
// with one condition for every wait of the script (new bytes, the end of a
// call on the link's thread, a pause, a stop).
//
// Thread contract: every member may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace script {

class Mailbox {
public:
    using Clock = std::chrono::steady_clock;

    // cap: at most this many received bytes are kept; beyond it the oldest
    // are dropped (and counted) so that a flood cannot exhaust memory.
    explicit Mailbox(std::size_t cap) : cap_(cap) {}

    void append(std::string_view bytes);

    // What is kept now; start is the stream position of text's first byte,
    // so that a consume stays right while bytes keep arriving.
    struct View {
        std::string text;
        std::uint64_t start = 0;
        std::uint64_t generation = 0; // grows with every append
    };
    void view(View& into) const;
    // Forgets every kept byte up to stream position end.
    void consume(std::uint64_t end);
    void clear();
    // Bytes dropped by the cap since the last clear.
    std::uint64_t dropped() const;

    // Empty, not stopped: the state a new script starts in.
    void reset();
    // From now on every wait returns at once, until reset.
    void stop();
    bool stopped() const;

    // Waits until a byte arrives after the view of generation seen, the
    // deadline passes or stop. True unless the deadline passed first.
    bool waitForMore(std::uint64_t seen, Clock::time_point deadline);

    // Runs change under the lock and wakes the waiter.
    void post(const std::function<void()>& change);
    // Waits until ready() (called under the lock) holds or deadline passes.
    // Returns true for ready, false for the deadline; stop counts as ready
    // (the caller asks stopped()).
    bool waitUntil(const std::function<bool()>& ready, Clock::time_point deadline);

private:
    const std::size_t cap_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
    std::uint64_t start_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t dropped_ = 0;
    bool stopped_ = false;
};

} // namespace script
