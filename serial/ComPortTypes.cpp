#include "serial/ComPortTypes.h"

#include <array>
#include <utility>

namespace serial {

namespace {
constexpr std::array<std::pair<TBaudRate, int>, 15> kRates{{
    {TBaudRate::br110, 110},
    {TBaudRate::br300, 300},
    {TBaudRate::br600, 600},
    {TBaudRate::br1200, 1200},
    {TBaudRate::br2400, 2400},
    {TBaudRate::br4800, 4800},
    {TBaudRate::br9600, 9600},
    {TBaudRate::br14400, 14400},
    {TBaudRate::br19200, 19200},
    {TBaudRate::br38400, 38400},
    {TBaudRate::br56000, 56000},
    {TBaudRate::br57600, 57600},
    {TBaudRate::br115200, 115200},
    {TBaudRate::br128000, 128000},
    {TBaudRate::br256000, 256000},
}};
} // namespace

const std::vector<TBaudRate>& AllBaudRates() {
    static const std::vector<TBaudRate> all = [] {
        std::vector<TBaudRate> v;
        for (const auto& r : kRates)
            v.push_back(r.first);
        return v;
    }();
    return all;
}

int BaudRateValue(TBaudRate rate) {
    for (const auto& r : kRates)
        if (r.first == rate)
            return r.second;
    return 0;
}

std::optional<TBaudRate> BaudRateFromText(const std::string& text) {
    for (const auto& r : kRates)
        if (text == std::to_string(r.second))
            return r.first;
    return std::nullopt;
}

} // namespace serial
