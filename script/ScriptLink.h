// What a script needs from the drive's session, and nothing more: write as
// owner "script", the speed change, the two modem lines, a RAM download and
// a note. The session implements it (session/ScriptSessionLink.h);
// ScriptRun calls it. Received bytes travel the other way:
// whoever owns the link hands every byte to ScriptRun::received, in order.
//
// Thread contract
// - Every call is made on the link's own thread (the session's), one at a
//   time and in the script's order: ScriptRun marshals them there. A call
//   must not wait for the script's thread.
// - A call returns once its effect is complete (every byte handed to the
//   port, the line retuned). A write is whole or refused: a link never
//   writes part of one, so a stop always falls between two writes.
// - download reports its end through done, later, on the same thread, once
//   and only once; stopDownload ends a running one between two blocks (done
//   is still called). The link must outlive the ScriptRun using it.
#pragma once

#include "commands/DownloadCommands.h"

#include <functional>
#include <string>
#include <string_view>

namespace script {

struct LinkResult {
    bool ok = true;
    std::string reason; // why it was refused or failed, for the operator; empty when ok

    static LinkResult Done() { return {}; }
    static LinkResult Refused(std::string why) { return {false, std::move(why)}; }
};

// What a link tells the one who runs the script over it.
struct LinkEvents {
    // Every byte the drive sends, in order, from any thread, until the link
    // is destroyed.
    std::function<void(std::string_view)> received;
    // On the link's thread: the link failed after a call had returned (a
    // write the port refused later, the port lost); the script is to end as
    // failed with why.
    std::function<void(const std::string& why)> broken;
};

class ScriptLink {
public:
    virtual ~ScriptLink() = default;

    // Exactly these bytes, nothing added, as owner "script". Refused while
    // another owner (a download) holds the line or when the port fails.
    virtual LinkResult write(std::string_view bytes) = 0;
    // Calls done once, on any thread, when every byte written so far has
    // been handed to the port, or with the reason when that cannot be
    // known. A link that drops writes (a failure, a close) stops the run
    // instead.
    virtual void whenWritten(std::function<void(LinkResult)> done) = 0;
    // As choosing bitsPerSecond in the speed box does: the drive's command
    // and the retune of the port. Refused, with nothing sent, for a rate the
    // drive has no command for.
    virtual LinkResult rate(unsigned bitsPerSecond) = 0;
    virtual LinkResult dtr(bool on) = 0;
    virtual LinkResult rts(bool on) = 0;
    // The RAM download of the menu item of kind, with its pacing and checks.
    virtual void download(const std::string& path, commands::DownloadKind kind,
                          std::function<void(LinkResult)> done) = 0;
    virtual void stopDownload() = 0;
    // One line for the consoles and the session log, marked as the script's.
    virtual void note(std::string_view text) = 0;
};

} // namespace script
