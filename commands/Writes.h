// What every command builder returns: the writes to make, in order, each one
// call of the port's SendText. A CR travels inside the write it ends, so a
// caller that sends each element as it stands reproduces the line exactly.
//
// Operator text given to a builder is already encoded bytes; builders
// concatenate it as it stands (no trimming, checking or case folding).
// All builders are pure and may be called from any thread.
#pragma once

#include <string>
#include <vector>

namespace commands {

using Writes = std::vector<std::string>;

// The only line end the drive is sent; LF never goes out.
inline constexpr char CR = '\r';

} // namespace commands
