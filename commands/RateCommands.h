// The drive's side of a link speed change.
#pragma once

#include "commands/Writes.h"

#include <string_view>

namespace commands {

// "/T" with no CR, then the rate command whose text equals boxText exactly
// (whole text, byte for byte) followed by CR. A text matching no known rate
// gives "/T" alone. The port must already run at the new rate.
Writes rateChange(std::string_view boxText);

} // namespace commands
