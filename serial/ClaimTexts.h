// What a refused claim says of a lock file that is no valid lock (UTF-8).
#pragma once

#include "serial/LockFile.h"

#include <string>

namespace serial {

// Names the lock file, what is wrong with it and the command that removes
// it. fault is not LockFault::None; type as LockFile::FoundType().
std::string InvalidLockText(const std::string& path, LockFault fault, mode_t type);

} // namespace serial
