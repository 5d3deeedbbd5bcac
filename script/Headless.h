// A script run without a window, for a bench of drives or a nightly job:
// what `vornik --port PATH --script FILE --no-window` runs. Everything the
// drive sends goes to out as it arrives, the script's notes and every
// message to err; the status says how it ended.
//
// Thread contract: RunHeadless runs on the thread of the QCoreApplication
// (it spins a local event loop there: the link's thread), and installs
// handlers for SIGINT and SIGTERM for as long as it runs; either one stops
// the script between two writes, then the link is closed. A script that is
// inside one library call that does not end (a pattern match over a long
// text that backtracks for ever) cannot be stopped: kStopGraceMs after the
// signal the link is closed all the same and the process ends at once
// (std::_Exit) with kHeadlessFailed.
#pragma once

#include "script/ScriptLink.h"
#include "script/ScriptTypes.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace script {

enum HeadlessStatus {
    kHeadlessOk = 0,        // the script ran to its end
    kHeadlessFailed = 1,    // fail(), a Lua error, a refused call, a stop by signal
    kHeadlessUsage = 2,     // the script file cannot be used (missing, unreadable, binary)
    kHeadlessPortFailed = 3 // the port cannot be opened
};

inline constexpr int kStopGraceMs = 2000;

// Opens the link to port; received must get every byte the drive sends, in
// order, from any thread, until the link is destroyed. nullptr with error
// set (the reason, for stderr) when the port cannot be opened.
using LinkOpener = std::function<std::unique_ptr<ScriptLink>(
    const std::string& port, std::function<void(std::string_view)> received, std::string& error)>;

// Reads and checks scriptPath before the port is opened, so that a script
// that cannot run never touches the line.
int RunHeadless(const std::string& port, const std::string& scriptPath, const LinkOpener& open,
                ScriptLimits limits = {}, std::FILE* out = stdout, std::FILE* err = stderr);

} // namespace script
