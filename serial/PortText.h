// What a window may show of a port's texts. A USB device names itself
// (product, maker, serial number) and a link's target is whatever its maker
// wrote: outside input that must not reorder, hide or break the line it is
// shown in. Plain functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace serial {

// A description as the device gave it, made safe: valid UTF-8 (a byte that
// is not becomes U+FFFD), without C0, DEL and C1 controls and without the
// bidi controls that reorder text (U+061C, U+200E/F, U+202A-202E,
// U+2066-2069), at most maxChars characters (a character is never split),
// without trailing spaces.
std::string CleanDescription(std::string_view text, std::size_t maxChars);

// A name or path shown on one line, every character still seen: C0
// controls and DEL as their control pictures (a line feed as U+240A), C1
// and bidi controls and bytes that are not UTF-8 as U+FFFD. Anything else
// stays as it is; a name without such characters comes back unchanged.
std::string ShownName(std::string_view name);

} // namespace serial
