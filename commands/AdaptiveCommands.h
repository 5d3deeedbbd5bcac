// Adaptive parameter dialogs, all at level 7: reset, offset measurement and
// change of one parameter. Entries are sent as typed; an empty entry leaves an
// empty field between the separators.
#pragma once

#include "commands/Writes.h"

#include <string_view>

namespace commands {

// Tadaptiv_sbros: "/7" CR, then "d," + zone + "," + head + ",f" CR. The radio
// choice only enables the entries; it does not change the command.
struct AdaptiveReset {
    std::string_view zone;
    std::string_view head;
};
Writes adaptiveReset(const AdaptiveReset& r);

// Tadaptiv_smechenie's two choices.
enum class OffsetMode {
    FromZoneStart, // RadioButton1, ",deff"
    FromZoneEnd,   // RadioButton2, ",ffde"
};

// Tadaptiv_smechenie: "/7" with no CR, then "O" + head + "," + zone + the
// mode's suffix + CR, so the drive reads one line.
struct OffsetMeasurement {
    std::string_view head;
    std::string_view zone;
    OffsetMode mode;
};
Writes offsetMeasurement(const OffsetMeasurement& m);

// Tadaptiv_nastr: "/7" CR, "H" + head CR, "I" + zone + "," + option + "," +
// value CR.
struct AdaptiveChange {
    std::string_view head;
    std::string_view zone;
    std::string_view option;
    std::string_view value;
};
Writes adaptiveChange(const AdaptiveChange& c);

} // namespace commands
