#include "commands/RateCommands.h"

#include <array>
#include <utility>

namespace commands {

namespace {

// The drive's own shorthand, not a rule: 57600 is "B625" and 56000 "B576".
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kRates{{
    {"115200", "B1152"},
    {"57600", "B625"},
    {"56000", "B576"},
    {"38400", "B384"},
    {"19200", "B192"},
    {"14400", "B144"},
    {"9600", "B96"},
    {"4800", "B48"},
}};

} // namespace

Writes rateChange(std::string_view boxText) {
    Writes out{"/T"};
    for (const auto& [text, command] : kRates) {
        if (boxText == text) {
            out.push_back(std::string(command) + CR);
        }
    }
    return out;
}

} // namespace commands
