/*
 * Builds what each set-up dialog writes to the drive, one vector element per port write. Only
 * factoryTest and driveType end a write with CR; headSelection, headPosition and userLevel send
 * theirs bare.
 */
#include "commands/SetupCommands.h"

namespace commands {

Writes factoryTest(std::string_view testNumber) {
    return {std::string("/T") + CR, "T" + std::string(testNumber) + CR};
}

Writes headSelection(HeadButton button) {
    // If button held a value outside the four enumerators, head would stay empty and the second
    // write would be "H" alone.
    std::string_view head;
    switch (button) {
    case HeadButton::RadioButton1:
        head = "1";
        break;
    case HeadButton::RadioButton2:
        head = "2";
        break;
    case HeadButton::RadioButton3:
        head = "3";
        break;
    case HeadButton::RadioButton4:
        head = "4";
        break;
    }
    return {"/2", "H" + std::string(head)};
}

// Heads map to YE0..YE3, one below the head count: Two gives "YE1".
Writes driveType(HeadCount heads) {
    std::string_view command;
    switch (heads) {
    case HeadCount::One:
        command = "YE0";
        break;
    case HeadCount::Two:
        command = "YE1";
        break;
    case HeadCount::Three:
        command = "YE2";
        break;
    case HeadCount::Four:
        command = "YE3";
        break;
    }
    return {"/T", std::string(command) + CR};
}

Writes headPosition(const HeadPosition& p) {
    // p.track is written first, though the struct declares head first.
    return {"/2", "S" + std::string(p.track) + "," + std::string(p.head)};
}

Writes userLevel(std::string_view level) {
    return {"/" + std::string(level)};
}

} // namespace commands
