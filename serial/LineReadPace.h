// How often the modem lines are read where the driver cannot wait for them
// to change: at a short interval right after a change (and at the start),
// stretched step by step while they stay as they are, so that a silent
// connected port hardly wakes the machine. The slowest pace still lights a
// lamp sooner than a person notices the delay. One thread at a time.
#pragma once

#include <chrono>

namespace serial {

class LineReadPace {
public:
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::milliseconds;

    static constexpr Ms kFast{20};         // right after a change
    static constexpr Ms kSlow{160};        // the longest wait between reads
    static constexpr Ms kQuietAfter{1000}; // unchanged this long: slow down

    // The lines were read first (at open) at now.
    explicit LineReadPace(Clock::time_point now) : lastChange_(now) {}

    // A read at now found the lines changed or not: the wait before the next.
    Ms After(bool changed, Clock::time_point now);

private:
    Clock::time_point lastChange_;
    Ms interval_ = kFast;
};

} // namespace serial
