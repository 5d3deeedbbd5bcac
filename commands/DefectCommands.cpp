/*
 * Builds the exact lines the defect-list and sector windows write, each returned as a Writes
 * holding its texts in write order, every one ending in CR.
 */
#include "commands/DefectCommands.h"

namespace commands {

Writes enterLevel9() {
    return {std::string("/9") + CR};
}

Writes enterLevel2() {
    return {std::string("/2") + CR};
}

Writes defectOperation(std::string_view sector, DefectOperation op) {
    std::string_view code;
    switch (op) {
    case DefectOperation::AddReallocatable:
        code = ",A";
        break;
    case DefectOperation::AddUncertain:
        code = ",B";
        break;
    case DefectOperation::RemoveUncertain:
        code = ",F";
        break;
    }
    return {"F" + std::string(sector) + std::string(code) + CR};
}

Writes reinitialiseDefectList() {
    return {std::string("F0,E") + CR};
}

Writes clearAllDefects() {
    return {std::string("F0,C") + CR};
}

// Example: start "100", count "8", Read, logicalOff false gives "R,100,8," CR; with logicalOff
// true it gives "R,100,8,1" CR.
Writes sectorRun(const SectorRun& r) {
    const char letter = r.access == SectorAccess::Read ? 'R' : 'W';
    // The right side is made a std::string first, so the letter is prepended to a string rather
    // than added to a pointer.
    return {letter + ("," + std::string(r.start) + "," + std::string(r.count) + "," +
                      (r.logicalOff ? "1" : "") + CR)};
}

Writes longSectorAccess(std::string_view sector, SectorAccess access) {
    const char letter = access == SectorAccess::Read ? 'r' : 'w';
    return {letter + std::string(sector) + CR};
}

} // namespace commands
