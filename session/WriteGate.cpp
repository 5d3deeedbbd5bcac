/*
 * Decides from two atomic flags whose writes may pass. The download flag blocks every owner but
 * Download, and the script flag blocks Operator and Remote. Each claim sets its flag by
 * compare-exchange from false, so of two racing claimers of one kind only one gets None. Each
 * release clears its flag. Check only loads the flags, so it can run on a thread other than the
 * one that claims and releases.
 */
#include "session/WriteGate.h"

namespace session {

Refusal WriteGate::Check(Owner owner) const {
    if (downloadOwns_.load() && owner != Owner::Download) {
        return Refusal::DownloadOwns;
    }
    // Download passes this test too, so a script's own download keeps writing even while the
    // script flag is still set.
    if (scriptOwns_.load() && owner != Owner::Script && owner != Owner::Download) {
        return Refusal::ScriptOwns;
    }
    return Refusal::None;
}

Refusal WriteGate::ClaimForDownload() {
    bool expected = false;
    return downloadOwns_.compare_exchange_strong(expected, true) ? Refusal::None
                                                                 : Refusal::DownloadOwns;
}

void WriteGate::Release() {
    downloadOwns_.store(false);
}

Refusal WriteGate::ClaimForScript() {
    // A script cannot take the line while a download holds it. The download keeps it until
    // Release.
    if (downloadOwns_.load()) {
        return Refusal::DownloadOwns;
    }
    bool expected = false;
    return scriptOwns_.compare_exchange_strong(expected, true) ? Refusal::None
                                                               : Refusal::ScriptOwns;
}

void WriteGate::ReleaseScript() {
    scriptOwns_.store(false);
}

std::string_view OwnerName(Owner owner) {
    switch (owner) {
    case Owner::Operator:
        return "operator";
    case Owner::Download:
        return "download";
    case Owner::Script:
        return "script";
    case Owner::Remote:
        return "remote";
    }
    return "?";
}

std::string_view RefusalName(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return "none";
    case Refusal::NotOpen:
        return "not open";
    case Refusal::DownloadOwns:
        return "a download owns the line";
    case Refusal::ScriptOwns:
        return "a script owns the line";
    case Refusal::QueueFull:
        return "write queue full";
    }
    return "?";
}

} // namespace session
