// What a refused claim says of a lock file that is no valid lock, and of a
// look for other holders that did not finish (UTF-8).
#pragma once

#include "serial/LockFile.h"

#include <chrono>
#include <string>

namespace serial {

// Names the lock file, what is wrong with it and the command that removes
// it. fault is not LockFault::None; type as LockFile::FoundType().
std::string InvalidLockText(const std::string& path, LockFault fault, mode_t type);

// The look under procRoot for other holders of the device did not finish
// within limit, so the port was not opened.
std::string HolderScanUnfinishedText(const std::string& procRoot, std::chrono::milliseconds limit);

} // namespace serial
