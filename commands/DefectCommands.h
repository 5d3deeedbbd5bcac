// Defect list and media test windows: Tsector and TForm15 at level 9, TForm16
// at level 2. None of them tests the connection.
#pragma once

#include "commands/Writes.h"

#include <string_view>

namespace commands {

// Written by each show and each activation handler of Tsector and TForm15
// (so TForm15 sends it twice per opening): "/9" CR.
Writes enterLevel9();

// Written by each show and each activation handler of TForm16: "/2" CR.
Writes enterLevel2();

// Tsector's three operations on one sector.
enum class DefectOperation {
    AddReallocatable, // RadioButton1, ",A"
    AddUncertain,     // RadioButton2, ",B"
    RemoveUncertain,  // RadioButton3, ",F"
};

// Tsector Button1: "F" + sector + the operation's code + CR.
Writes defectOperation(std::string_view sector, DefectOperation op);

// Tsector Button4: "F0,E" CR.
Writes reinitialiseDefectList();

// Tsector Button2: "F0,C" CR.
Writes clearAllDefects();

enum class SectorAccess { Read, Write };

// TForm15: letter ("R"/"W") + "," + start + "," + count + "," then "1" when
// CheckBox2 ("关闭逻辑地址") is checked, then CR. With the box clear the line
// ends in a comma before the CR.
struct SectorRun {
    std::string_view start;
    std::string_view count;
    SectorAccess access;
    bool logicalOff;
};
Writes sectorRun(const SectorRun& r);

// TForm16: "r" or "w" + sector + CR.
Writes longSectorAccess(std::string_view sector, SectorAccess access);

} // namespace commands
