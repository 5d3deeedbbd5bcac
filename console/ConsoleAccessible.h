// The console view on the accessibility bus: its text, caret and selection
// through QAccessibleTextInterface, as a read-only text field. UI thread only.
#pragma once

class QObject;

namespace console {

// Installs the factory that gives each ConsoleView its interface; once per
// process, later calls do nothing.
void InstallConsoleAccessible();

} // namespace console
