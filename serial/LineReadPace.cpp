/*
 * Works out the next wait between modem-line reads from whether the last read saw a change.
 */
#include "serial/LineReadPace.h"

#include <algorithm>

namespace serial {

LineReadPace::Ms LineReadPace::After(bool changed, Clock::time_point now) {
    if (changed) {
        lastChange_ = now;
        interval_ = kFast;
    } else if (now - lastChange_ >= kQuietAfter) {
        // Once a second passes unchanged, successive reads wait 40, 80, then 160 ms, and stay at
        // 160.
        interval_ = std::min(interval_ * 2, kSlow);
    }
    return interval_;
}

} // namespace serial
