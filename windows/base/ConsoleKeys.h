// The drive terminal's control keys in an input line, while the port is
// open: Ctrl+Z sends the single byte 26 (the drive's terminal wakes on it);
// Ctrl+C sends the single byte 3 (stops a running drive operation) when no
// text is selected in the line; with a selection it copies as usual. No CR
// goes with either. While the port is closed both keys keep their usual
// meaning. A failed write shows the standard error box. UI thread only.
#pragma once

#include <functional>

class QLineEdit;

namespace session {
class LineLink;
}

namespace vcl {

inline constexpr char kWakeByte = 26;
inline constexpr char kBreakByte = 3;

// link returns the link to write to, or null when there is none.
void InstallConsoleKeys(QLineEdit* edit, std::function<session::LineLink*()> link);

} // namespace vcl
