// Values shared by the port component and its callers: the rate list, the
// modem line bits and how a wait for them ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace serial {

enum class TBaudRate {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000,
};

// Bits of ModemLines().
inline constexpr int MS_CTS_ON = 1 << 0;
inline constexpr int MS_DSR_ON = 1 << 1;
inline constexpr int MS_RING_ON = 1 << 2;
inline constexpr int MS_RLSD_ON = 1 << 3;

// How a wait for the modem lines to change ended.
enum class LineWait {
    Changed,     // a line may have changed: read them
    Interrupted, // a signal cut the wait short
    Unsupported, // the device cannot wait: read the lines at an interval
};

// Every rate of the list, in list order.
const std::vector<TBaudRate>& AllBaudRates();

// Bits per second of a rate.
int BaudRateValue(TBaudRate rate);

// The rate whose value is exactly the decimal text ("4800"); none for any
// other text (leading zeros, blanks and signs included).
std::optional<TBaudRate> BaudRateFromText(const std::string& text);

} // namespace serial
