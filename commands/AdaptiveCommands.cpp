#include "commands/AdaptiveCommands.h"

namespace commands {

Writes adaptiveReset(const AdaptiveReset& r) {
    return {std::string("/7") + CR,
            "d," + std::string(r.zone) + "," + std::string(r.head) + ",f" + CR};
}

Writes offsetMeasurement(const OffsetMeasurement& m) {
    const std::string_view suffix = m.mode == OffsetMode::FromZoneStart ? ",deff" : ",ffde";
    // "/7" has no CR of its own: level change and command form one line.
    return {"/7", "O" + std::string(m.head) + "," + std::string(m.zone) + std::string(suffix) + CR};
}

Writes adaptiveChange(const AdaptiveChange& c) {
    return {std::string("/7") + CR, "H" + std::string(c.head) + CR,
            "I" + std::string(c.zone) + "," + std::string(c.option) + "," + std::string(c.value) +
                CR};
}

} // namespace commands
