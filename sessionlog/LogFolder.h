// Where session logs go and what their files are called. Any thread.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <sys/types.h>
#include <unistd.h>

namespace sessionlog {

// Where this run keeps its logs. note is empty for the usual folder; for a
// run as root with another user's HOME (sudo -E) it says that root's own
// state folder is used instead, or that no folder is, and why.
struct LogPlace {
    std::string folder; // empty: no logs can be kept
    std::string note;
};

// $XDG_STATE_HOME/vornik/sessions; ~/.local/state/vornik/sessions when the
// variable is unset, empty or not an absolute path (as the XDG base
// directory rules say). Empty when HOME is not usable either. As root, a
// base inside a folder root does not own (a user's home) is not used: then
// root's own home from the password database, if root owns it, else none.
LogPlace DefaultPlace();
std::string DefaultFolder(); // DefaultPlace().folder

// DefaultPlace over given inputs (tests): the variables' values (null when
// unset), the effective user and that user's home in the password database.
LogPlace PlaceFor(const char* xdgStateHome, const char* home, uid_t user,
                  const std::string& ownHome);

// Creates folder and its missing parents, each with mode 0700; as root only
// inside folders root owns. True when folder is then a folder that user owns
// and that neither group nor others may write (logs in it stay private);
// otherwise false, with error naming the path and why. user: the effective
// user unless a test says otherwise.
bool MakeFolder(const std::string& folder, std::string& error, uid_t user = ::geteuid());

// "2025-05-01_14-03-22_ttyUSB0": the local start time and the port, usable
// as one file name whatever the port's path ("/dev/pts/3" gives "pts_3",
// "/tmp/link" "tmp_link"): "/dev/" dropped, every byte but ASCII letters,
// digits, '.', '-' and '_' replaced by '_', at most the last 64 of them.
std::string FileStem(std::chrono::system_clock::time_point start, std::string_view port);

} // namespace sessionlog
