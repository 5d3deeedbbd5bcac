// One command script at a time: its Lua runs on a thread of its own; every
// call it makes on the link is carried to the link's thread and run there.
//
// Thread contract
// - The link's thread (the session's: the thread that creates the
//   ScriptRun and runs its event loop) calls start, stop, running and the
//   destructor, and receives finished. The link is called on that thread
//   only, through queued calls on this object, one at a time.
// - received may be called from any thread (the port's worker): every byte
//   the drive sends, in order.
// - The script's thread runs Lua only. It waits for the link's answer to
//   each call; stop wakes it from any wait (expect, prompt, wait, a call in
//   flight) and ends a running Lua loop within a thousand instructions.
//   Writes are single calls on the link's thread and stop runs there too,
//   so a stop always falls between two writes, never inside one: a write
//   that had not yet run when stop came never runs.
// - The destructor stops a running script and joins its thread. A script
//   inside one long library call (a pattern match over a huge text) is only
//   stopped once that call returns.
#pragma once

#include "script/Mailbox.h"
#include "script/ScriptFile.h"
#include "script/ScriptLink.h"
#include "script/ScriptTypes.h"

#include <QObject>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace script {

class ScriptRun : public QObject {
    Q_OBJECT
public:
    // link must outlive this object.
    explicit ScriptRun(ScriptLink& link, ScriptLimits limits = {}, QObject* parent = nullptr);
    ~ScriptRun() override;
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Starts source on the script's thread and returns at once; finished
    // follows (queued) however it ends. False, with nothing started, while
    // a script runs.
    bool start(ScriptSource source);
    // Ends the running script between two writes (a running download
    // between two blocks); finished follows with Stopped. Nothing when none
    // runs.
    void stop();
    // As stop, but finished reports Failed with "FILE: why": the link failed
    // after the call that caused it had returned (a write the port refused
    // later), so no line of the script applies. Nothing when none runs.
    void fail(const std::string& why);
    bool running() const { return running_; }

    // Any thread: bytes from the drive, kept for expect and prompt.
    void received(std::string_view bytes);

signals:
    void finished(const script::ScriptOutcome& outcome);

private:
    class Host;
    void join();

    ScriptLink& link_;
    const ScriptLimits limits_;
    std::shared_ptr<Mailbox> mailbox_;
    std::unique_ptr<Host> host_;
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;        // link's thread only
    bool downloadRunning_ = false; // link's thread only
    std::string failure_;          // link's thread only: why fail() ended it
};

} // namespace script
