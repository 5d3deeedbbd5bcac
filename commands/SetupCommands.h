// Drive set-up dialogs: factory test, head selection, drive type, head
// positioning and a free level change. Each function is the whole of what the
// dialog's OK handler writes; the connected test stays with the window.
#pragma once

#include "commands/Writes.h"

#include <string_view>

namespace commands {

// TForm1: "/T" CR, then "T" + testNumber + CR. An empty number gives "T" CR.
Writes factoryTest(std::string_view testNumber);

// TGolovka's four radio buttons. The head sent follows the control, not the
// number in its caption: RadioButton2 is captioned "№3 磁头" and sends "2",
// RadioButton3 is captioned "№2 磁头" and sends "3".
enum class HeadButton { RadioButton1, RadioButton2, RadioButton3, RadioButton4 };

// TGolovka: "/2" and "H" + head digit, neither with CR.
Writes headSelection(HeadButton button);

// Tgolovki: the number of heads in the drive.
enum class HeadCount { One, Two, Three, Four };

// Tgolovki: "/T" with no CR, then "YE0".."YE3" + CR.
Writes driveType(HeadCount heads);

// Tgolovka2: "/2" with no CR, then "S" + track + "," + head with no CR
// (track first).
struct HeadPosition {
    std::string_view head;
    std::string_view track;
};
Writes headPosition(const HeadPosition& p);

// Tuserlevel: "/" + level as one write with no CR; empty level gives "/".
Writes userLevel(std::string_view level);

} // namespace commands
