// Where session logs go and what their files are called. Any thread.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace sessionlog {

// $XDG_STATE_HOME/vornik/sessions; ~/.local/state/vornik/sessions when the
// variable is unset, empty or not an absolute path (as the XDG base
// directory rules say). Empty when HOME is not usable either.
std::string DefaultFolder();

// Creates folder and its missing parents, each with mode 0700. True when it
// is a folder afterwards; otherwise false and error names the path and why.
bool MakeFolder(const std::string& folder, std::string& error);

// "2025-05-01_14-03-22_ttyUSB0": the local start time and the port, usable
// as one file name whatever the port's path ("/dev/pts/3" gives "pts_3",
// "/tmp/link" "tmp_link"): "/dev/" dropped, every byte but ASCII letters,
// digits, '.', '-' and '_' replaced by '_', at most the last 64 of them.
std::string FileStem(std::chrono::system_clock::time_point start, std::string_view port);

} // namespace sessionlog
