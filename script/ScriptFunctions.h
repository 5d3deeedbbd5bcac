// The functions a script calls (send, write, expect, prompt, wait, note,
// fail, rate, dtr, rts, download) and the run of one script in a sandbox.
//
// Thread contract: RunScript runs on the script's thread and returns there;
// it reaches the link only through ScriptHost, which marshals each call to
// the link's thread.
#pragma once

#include "commands/DownloadCommands.h"
#include "script/Mailbox.h"
#include "script/ScriptFile.h"
#include "script/ScriptLink.h"
#include "script/ScriptTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace script {

// Seconds expect and prompt wait when a script gives no timeout.
inline constexpr double kDefaultTimeoutSeconds = 10.0;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual Mailbox& mailbox() = 0;
    // Runs call on the link's thread and waits for its result; nullopt when
    // the script was stopped first (then call never runs, or ran whole).
    virtual std::optional<LinkResult> onLink(std::function<LinkResult(ScriptLink&)> call) = 0;
    // A write, whose result comes once its bytes have gone (whenWritten).
    virtual std::optional<LinkResult> writeOnLink(std::string bytes) = 0;
    // The same for a download, which ends later than the call that starts it.
    virtual std::optional<LinkResult> downloadOnLink(const std::string& path,
                                                     commands::DownloadKind kind) = 0;
};

// Runs source to its end, a failure or a stop (host.mailbox().stop()).
// Never throws.
ScriptOutcome RunScript(const ScriptSource& source, ScriptHost& host, const ScriptLimits& limits);

} // namespace script
