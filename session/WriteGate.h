// Who may write to the line right now. Every write names its owner; while a
// download owns the line, the writes of every other owner are refused, so a
// transfer stays clean whatever the windows, scripts or sockets try.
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
    QueueFull,    // the writer's queue holds as much as it may
};

class WriteGate {
public:
    // Refusal::None when owner may write now.
    Refusal Check(Owner owner) const;
    // The download takes the line; DownloadOwns when it already has it.
    Refusal ClaimForDownload();
    // The line is free again for every owner.
    void Release();
    bool DownloadOwns() const { return downloadOwns_.load(); }

private:
    std::atomic<bool> downloadOwns_{false};
};

// For diagnostics only; the operator's texts stay with the window.
std::string_view OwnerName(Owner owner);
std::string_view RefusalName(Refusal refusal);

} // namespace session
