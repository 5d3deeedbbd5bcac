// A script as it is read from its file, checked before any of it runs: a
// missing, unreadable, oversized or binary file (precompiled Lua included)
// is refused with a message for the operator. Pure apart from the read;
// any thread.
#pragma once

#include <cstddef>
#include <string>

namespace script {

// Larger than any routine a technician writes by hand.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

struct ScriptSource {
    std::string name; // the path as given: what "FILE:LINE: text" names
    std::string text; // the file's bytes, unchanged
};

// True with source filled, or false with error set ("FILE: reason").
bool ReadScriptFile(const std::string& path, ScriptSource& source, std::string& error);

// Empty when text may be run as source text, else why not (no file name):
// precompiled chunks and control bytes other than tab, line and page ends.
std::string TextFault(const std::string& text);

} // namespace script
