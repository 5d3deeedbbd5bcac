// How far a download has got, and the line the operator reads it from: bytes
// sent of the file's size, the rate, and the time left at that rate. Pure;
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace download {

struct TransferProgress {
    std::int64_t sent = 0;  // data bytes handed to the port
    std::int64_t total = 0; // the file's size
    // Bytes per second over the blocks already drained; none until known.
    std::optional<double> bytesPerSecond;
};

// "1.50 MiB / 4.00 GiB, 11.2 KiB/s, 剩余 4 天 7 小时" (UTF-8); before the
// rate is known only the sizes. Sizes and rates use binary prefixes.
std::string ProgressText(const TransferProgress& progress);

} // namespace download
