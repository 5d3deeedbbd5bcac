// A script run without a window, for a bench of drives or a nightly job:
// what `vornik --port PATH --script FILE --no-window` runs. Everything the
// drive sends goes to out as it arrives, the script's notes and every
// message to err; the status says how it ended.
//
// Thread contract: Run runs on the thread of the QCoreApplication (it spins
// a local event loop there: the link's thread). Stop comes on that thread
// too, from the program's handler of quit signals (one owner of those:
// app/QuitSignals): it stops the script between two writes, then the link
// is closed. A script that is inside one library call that does not end (a
// pattern match over a long text that backtracks for ever) cannot be
// stopped: kStopGraceMs after Stop the link is closed all the same and the
// process ends at once (std::_Exit) with kHeadlessFailed. While Run runs,
// SIGPIPE is ignored, so that a closed stdout does not end the run in the
// middle of a write.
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
    kHeadlessFailed = 1,    // fail(), a Lua error, a refused call, a stop
    kHeadlessUsage = 2,     // the script file cannot be used (missing, unreadable, binary)
    kHeadlessPortFailed = 3 // the port cannot be opened
};

inline constexpr int kStopGraceMs = 2000;

// Opens the link to port, which tells the run through events. nullptr with error set (the reason,
// for stderr) when the port cannot be opened.
using LinkOpener = std::function<std::unique_ptr<ScriptLink>(
    const std::string& port, LinkEvents events, std::string& error)>;

class HeadlessRun {
public:
    explicit HeadlessRun(LinkOpener open, ScriptLimits limits = {}, std::FILE* out = stdout,
                         std::FILE* err = stderr);
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Reads and checks scriptPath before the port is opened, so that a
    // script that cannot run never touches the line; then runs it to its
    // end. Once per object.
    int Run(const std::string& port, const std::string& scriptPath);

    // Ends the run as stopped, "FILE: stopped by CAUSE" on err (cause: the
    // signal's name). Before the script starts, it never starts; after Run
    // has returned, nothing.
    void Stop(const std::string& cause);

private:
    int Finish(const ScriptOutcome& outcome);

    LinkOpener open_;
    const ScriptLimits limits_;
    std::FILE* out_;
    std::FILE* err_;
    std::string cause_;            // why Stop came; empty while it has not
    std::function<void()> onStop_; // while the script runs
    bool ended_ = false;
};

} // namespace script
