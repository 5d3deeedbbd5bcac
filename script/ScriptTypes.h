// The plain values a script run is configured with and ends with.
#pragma once

#include <cstddef>
#include <string>

namespace script {

struct ScriptLimits {
    // What the script's Lua state may allocate in all; beyond it an
    // allocation fails as "not enough memory" and the script ends unless it
    // catches that.
    std::size_t memoryBytes = 64u << 20;
    // Received text kept for expect and prompt; the oldest goes first.
    std::size_t keptBytes = 1u << 20;
};

struct ScriptOutcome {
    enum class Kind {
        Ended,   // ran to its end
        Failed,  // fail(), a Lua error, a refused call, a file that cannot run
        Stopped, // stop() (the operator, a signal)
    };
    Kind kind = Kind::Ended;
    // Failed: "FILE:LINE: text" ("FILE: text" where no line applies).
    // Stopped: "FILE: stopped". Ended: empty.
    std::string message;
};

} // namespace script
