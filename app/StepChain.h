// The steps of one operator command (writes, boxes, status texts, clearing
// the console) in order, without waiting on the line: a step other than a
// write that follows a write waits, and every step after it with it, until
// the writes before it have gone out. When one of them fails, the rest never
// comes: a failed write ends the command there, its box the only one.
// UI thread only.
#pragma once

#include <functional>
#include <vector>

namespace console {
class ConsoleView;
}
namespace session {
class DriveSession;
}

struct ChainStep {
    bool write; // queues bytes for the line
    std::function<void()> run;
};

// Runs steps up to the first one that must wait, and hands the rest to
// session.AfterWrites. An exception of a step run now propagates (a write
// refused at once) and ends the command; one of a later step is shown in the
// standard error box.
void RunChain(session::DriveSession& session, std::vector<ChainStep> steps);

// Adds a step that empties view. Right after a write it waits for the line
// to take the write, yet empties only what the view held when the write was
// queued: the drive's answer shown meanwhile stays. Anywhere else it empties
// what the view holds when it runs.
void AddClear(std::vector<ChainStep>& steps, console::ConsoleView& view);
