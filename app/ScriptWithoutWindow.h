// `vornik --script FILE --no-window`: the script runs on the drive session
// (with its session log, as a connect in the window keeps one) and nothing
// is shown; the exit status is script/Headless.h's. The caller owns the
// QCoreApplication and the one handler of quit signals (app/QuitSignals),
// whose signal stops the script between two writes.
#pragma once

#include "app/StartupOptions.h"

class QuitSignals;

// Runs options.script on options.PreferredPort() and returns the status.
// UI thread of a QCoreApplication; no display is needed.
int RunScriptWithoutWindow(const StartupOptions& options, QuitSignals& quit);
