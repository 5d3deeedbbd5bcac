/*
 * Sends each text of writes through the main window's port, in order.
 */
#include "windows/base/SendToDrive.h"

#include "app/TMainForm.h"

void SendToDrive(const commands::Writes& writes) {
    for (const std::string& text : writes) {
        MainForm->BComPort1.SendText(text);
    }
}
