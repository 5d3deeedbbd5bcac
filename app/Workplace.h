// What the program keeps of the operator's workplace from one run to the
// next, beside the terminal window's size in the program's settings: where
// the main window stood, the port last connected (by serial/PortInfo.h's
// StableName) and the speed. A value never kept reads empty. UI thread.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace workplace {

std::optional<QPoint> WindowPosition();
void KeepWindowPosition(QPoint position);

QString Port();
void KeepPort(const QString& stableName);

QString Speed();
void KeepSpeed(const QString& speed);

// Whether a window with frame stands where the operator can take it again:
// some screen's area (screens) holds its top strip, where the title bar is,
// whole in height and wide enough to grip. A window that would stand off
// every screen (one since unplugged) goes where a new one would.
bool OnSomeScreen(const QRect& frame, const QList<QRect>& screens);

} // namespace workplace
