// The dialogs' one way to the line: each text of a command goes out through
// the main window's port as one SendText call, in order.
#pragma once

#include "commands/Writes.h"

// Raises the port's error at the first write that fails; the later texts
// are then not written. UI thread only (as SendText).
void SendToDrive(const commands::Writes& writes);
