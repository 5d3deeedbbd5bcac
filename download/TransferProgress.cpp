/*
 * Turns a TransferProgress into the operator's progress line: OnTheLine takes the driver's queued
 * bytes off the sent count and caps the rate at what the line can carry, and ProgressText formats
 * sizes, rate and time left through the helpers Size and Duration.
 */
#include "download/TransferProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace download {

namespace {

// Three significant figures are enough to read at a glance; bytes exact.
std::string Size(double bytes) {
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    // Divides by 1024 until under 1024 or at TiB, the last unit: 1572864 bytes gives 1.5 in MiB,
    // printed "1.50 MiB".
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    if (unit == 0)
        std::snprintf(text, sizeof text, "%.0f B", bytes);
    else
        std::snprintf(text, sizeof text,
                      bytes < 10    ? "%.2f %s"
                      : bytes < 100 ? "%.1f %s"
                                    : "%.0f %s",
                      bytes, units[unit]);
    return text;
}

std::string Duration(double seconds) {
    // Rounds up, so 0.2 s left reads 00:00:01 rather than zero; 200000 s gives 2 days and 200000 /
    // 3600 % 24 = 7 hours.
    const auto whole = static_cast<long long>(std::ceil(seconds));
    const long long days = whole / 86400;
    char text[48];
    // Seconds do not matter once days are left; the line has little room.
    if (days > 0)
        std::snprintf(text, sizeof text, "%lld 天 %lld 小时", days, whole / 3600 % 24);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    return text;
}

} // namespace

TransferProgress OnTheLine(TransferProgress handed, std::int64_t queued,
                           std::int64_t bitsPerSecond) {
    // Queued is held to 0..sent, so a count larger than what was handed over leaves sent at 0,
    // never below it.
    handed.sent -= std::clamp<std::int64_t>(queued, 0, handed.sent);
    if (handed.bytesPerSecond && bitsPerSecond > 0) {
        handed.bytesPerSecond =
            std::min(*handed.bytesPerSecond, static_cast<double>(bitsPerSecond) / 10);
    }
    return handed;
}

std::string ProgressText(const TransferProgress& progress) {
    std::string text = Size(static_cast<double>(progress.sent)) + " / " +
                       Size(static_cast<double>(progress.total));
    if (progress.bytesPerSecond && *progress.bytesPerSecond > 0) {
        const double left = static_cast<double>(progress.total - progress.sent);
        text += ", " + Size(*progress.bytesPerSecond) + "/s, 剩余 " +
                Duration(left / *progress.bytesPerSecond);
    }
    return text;
}

} // namespace download
