// How far a download has got, and the line the operator reads it from: bytes
// sent of the file's size, the rate, and the time left at that rate. Pure;
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace download {

struct TransferProgress {
    std::int64_t sent = 0;  // data bytes handed to the port (OnTheLine: that left it)
    std::int64_t total = 0; // the file's size
    // Bytes per second over the blocks already drained; none until known.
    std::optional<double> bytesPerSecond;
};

// The progress as the line carries it. Of the bytes handed to the port,
// those the driver still holds (queued, its TIOCOUTQ count) have not left; a
// driver that keeps no count (a pseudo-terminal, some USB adapters) says 0,
// and then what the far end took is what counts. No line carries more than
// bitsPerSecond / 10 bytes a second (start, eight data and stop bits): a
// faster measure is a buffer filling, so the rate is held to that
// (bitsPerSecond 0: no bound).
TransferProgress OnTheLine(TransferProgress handed, std::int64_t queued,
                           std::int64_t bitsPerSecond);

// "1.50 MiB / 4.00 GiB, 11.2 KiB/s, 剩余 4 天 7 小时" (UTF-8); before the
// rate is known only the sizes. Sizes and rates use binary prefixes.
std::string ProgressText(const TransferProgress& progress);

} // namespace download
