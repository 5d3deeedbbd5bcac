// Who may write to the line right now. Every write names its owner; while a
// download owns the line, the writes of every other owner are refused, so a
// transfer stays clean whatever the windows, scripts or sockets try. While a
// script owns it, the operator and the socket are refused; the script's own
// download still takes the line from it for the transfer.
//
// Thread contract: any thread. Claim and Release come from the session on
// the UI thread; Check may run on the writer thread as well.
#pragma once

#include <atomic>
#include <string_view>

namespace session {

enum class Owner { Operator, Download, Script, Remote };

enum class Refusal {
    None,         // the write may go
    NotOpen,      // no connection
    DownloadOwns, // a download owns the line until it ends
    ScriptOwns,   // a script owns the line until it ends
    QueueFull,    // the writer's queue holds as much as it may (a remote's: half)
};

class WriteGate {
public:
    // Refusal::None when owner may write now.
    Refusal Check(Owner owner) const;
    // The download takes the line; DownloadOwns when it already has it.
    Refusal ClaimForDownload();
    // The download's end: the line goes back to the script, if one runs,
    // or is free.
    void Release();
    bool DownloadOwns() const { return downloadOwns_.load(); }
    // The script takes the line; the refusal of the owner that has it.
    Refusal ClaimForScript();
    void ReleaseScript();
    // Nobody holds the line: every owner may write.
    bool Free() const { return !downloadOwns_.load() && !scriptOwns_.load(); }

private:
    std::atomic<bool> downloadOwns_{false};
    std::atomic<bool> scriptOwns_{false};
};

// For diagnostics only; the operator's texts stay with the window.
std::string_view OwnerName(Owner owner);
std::string_view RefusalName(Refusal refusal);

} // namespace session
