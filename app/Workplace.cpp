/*
 * Reads and writes the window position, port and speed under fixed keys in the program's native
 * user-scope settings, opening a new QSettings for each call, and tests whether a frame's title
 * strip shows enough on some screen.
 */
#include "app/Workplace.h"

#include <QSettings>

#include <algorithm>

namespace workplace {

namespace {

const char* const kPositionKey = "main_window/position";
const char* const kPortKey = "connection/port";
const char* const kSpeedKey = "connection/speed";

// The title bar's height, and how much of it must show to be dragged.
constexpr int kTitleStrip = 24;
constexpr int kGripWidth = 64;

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vornik"),
                     QStringLiteral("vornik"));
}

} // namespace

std::optional<QPoint> WindowPosition() {
    const QVariant kept = ProgramSettings().value(QLatin1String(kPositionKey));
    // A key never written gives an invalid QVariant, which cannot convert, so a position never
    // kept reads as nullopt.
    if (!kept.canConvert<QPoint>()) {
        return std::nullopt;
    }
    return kept.toPoint();
}

void KeepWindowPosition(QPoint position) {
    ProgramSettings().setValue(QLatin1String(kPositionKey), position);
}

QString Port() {
    return ProgramSettings().value(QLatin1String(kPortKey)).toString();
}

void KeepPort(const QString& stableName) {
    ProgramSettings().setValue(QLatin1String(kPortKey), stableName);
}

QString Speed() {
    return ProgramSettings().value(QLatin1String(kSpeedKey)).toString();
}

void KeepSpeed(const QString& speed) {
    ProgramSettings().setValue(QLatin1String(kSpeedKey), speed);
}

bool OnSomeScreen(const QRect& frame, const QList<QRect>& screens) {
    // The strip is the frame's top 24 pixels, or the whole frame if it is shorter. For an 800x600
    // frame at (100,-10) on a 1920x1080 screen at the origin, the intersection is only 14 high,
    // not 24, so the frame does not count as on that screen.
    const QRect strip(frame.topLeft(), QSize(frame.width(), std::min(kTitleStrip, frame.height())));
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect shown = strip & screen;
        return shown.height() == strip.height() &&
               shown.width() >= std::min(kGripWidth, strip.width());
    });
}

} // namespace workplace
